/*
 * Keeps rendered glyphs in least-recently-used order under a byte limit. Each map entry holds its
 * glyph and an iterator to its key in m_ages, newest first, so find moves it to the front in
 * constant time and eviction takes from the back; m_bytes is the sum of costOf over all entries.
 */
#include "GlyphCache.h"

#include <functional>

bool GlyphCache::Key::operator==(const Key& other) const {
    return face == other.face && ch == other.ch && size == other.size && path == other.path;
}

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<std::string>()(key.path);
    // Each field's hash is mixed into the path hash, so keys differing in one field usually land
    // apart.
    const auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<const void*>()(key.face));
    mix(std::hash<double>()(key.size));
    mix(std::hash<wchar_t>()(key.ch));
    return hash;
}

std::shared_ptr<const GlyphImage> GlyphCache::find(const Key& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return nullptr;
    m_ages.splice(m_ages.begin(), m_ages, found->second.age);
    return found->second.glyph;
}

void GlyphCache::put(const Key& key, std::shared_ptr<const GlyphImage> glyph) {
    const auto found = m_entries.find(key);
    // An existing entry is dropped first so its bytes are not counted twice; a replacement too
    // large to keep leaves the key absent.
    if (found != m_entries.end()) {
        m_bytes -= costOf(key, *found->second.glyph);
        m_ages.erase(found->second.age);
        m_entries.erase(found);
    }
    const size_t cost = costOf(key, *glyph);
    if (cost > m_limitBytes) return;
    m_ages.push_front(key);
    m_entries.emplace(key, Entry{std::move(glyph), m_ages.begin()});
    m_bytes += cost;
    // The new entry is at the front and costs at most the limit, so eviction from the back never
    // removes it.
    evictBeyondLimit();
}

void GlyphCache::clear() {
    m_entries.clear();
    m_ages.clear();
    m_bytes = 0;
}

void GlyphCache::setLimit(size_t limitBytes) {
    m_limitBytes = limitBytes;
    evictBeyondLimit();
}

// The coverage plus the bookkeeping of one entry, so that a cache of many
// small glyphs is bounded too.
size_t GlyphCache::costOf(const Key& key, const GlyphImage& glyph) {
    // The key is counted twice: once in m_ages and once as the map key.
    return glyph.coverage.size() + sizeof(GlyphImage) + sizeof(Entry) + 2 * sizeof(Key) + key.path.size();
}

void GlyphCache::evictBeyondLimit() {
    while (m_bytes > m_limitBytes && !m_ages.empty()) {
        const auto oldest = m_entries.find(m_ages.back());
        m_bytes -= costOf(oldest->first, *oldest->second.glyph);
        m_entries.erase(oldest);
        m_ages.pop_back();
    }
}
