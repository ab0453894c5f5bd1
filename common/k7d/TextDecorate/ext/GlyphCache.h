#ifndef TOLKMAPS_K7D_GLYPHCACHE_H
#define TOLKMAPS_K7D_GLYPHCACHE_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// One rendered character: its box in pixels (width with 1 pixel of spacing,
// height, ascent above and descent below the base line) and its 8-bit
// coverage, `stride` x height bytes, row-major. Immutable once made, so it
// is handed out shared and read without a lock.
struct GlyphImage {
    int16_t width = 0;
    int16_t height = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int stride = 0;
    std::vector<uint8_t> coverage;
};

// Rendered characters by face (a caller's face, else the font file), pixel
// size and character, least recently used first out once the images take
// more than the byte limit. Not locked: its owner serializes the calls.
class GlyphCache {
public:
    static constexpr size_t DEFAULT_LIMIT_BYTES = 8u << 20;

    struct Key {
        FT_Face face = nullptr;
        std::string path;
        double size = 0;
        wchar_t ch = 0;
        bool operator==(const Key& other) const;
    };

    explicit GlyphCache(size_t limitBytes = DEFAULT_LIMIT_BYTES) : m_limitBytes(limitBytes) {}

    // The glyph under `key`, now the most recent; null when absent.
    std::shared_ptr<const GlyphImage> find(const Key& key);
    // Stores the glyph under `key` and drops the oldest beyond the limit;
    // a glyph larger than the whole limit is not kept.
    void put(const Key& key, std::shared_ptr<const GlyphImage> glyph);
    void clear();

    void setLimit(size_t limitBytes);
    size_t limit() const { return m_limitBytes; }
    size_t bytes() const { return m_bytes; }
    size_t size() const { return m_entries.size(); }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        std::shared_ptr<const GlyphImage> glyph;
        std::list<Key>::iterator age;
    };

    static size_t costOf(const Key& key, const GlyphImage& glyph);
    void evictBeyondLimit();

    size_t m_limitBytes;
    size_t m_bytes = 0;
    // Most recent first.
    std::list<Key> m_ages;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
};

#endif
