#include "TileCache.h"

#include "TileContainer.h"

namespace tolkmaps::service {

namespace {
// What an entry costs beyond its bytes: its list node and index node with
// the allocator's headers, its share of the index's buckets, and the
// key's two copies (list and index) once they no longer fit in the string
// itself.
const size_t kEntryOverhead = 176;
const size_t kInlineKeyBytes = 15;
}  // namespace

TileCache::TileCache(const TileStore& store, size_t byteBudget, int gzipLevel)
    : m_store(store), m_gzipLevel(gzipLevel) {
    m_absent.budget = byteBudget / kAbsentShare;
    m_tiles.budget = byteBudget - m_absent.budget;
}

std::shared_ptr<const TileCache::Tile> TileCache::get(const std::string& quadKey) {
    {
        qiv::MutexLock lock(m_mutex);
        auto found = m_index.find(quadKey);
        if (found != m_index.end()) {
            std::list<Entry>& recent = partOf(*found->second).recent;
            recent.splice(recent.begin(), recent, found->second);
            return found->second->tile;
        }
    }
    // Loaded outside the lock: two threads may load the same tile at once,
    // which costs time but gives the same bytes.
    std::shared_ptr<const Tile> tile = load(quadKey);
    insert(quadKey, tile);
    return tile;
}

std::shared_ptr<const TileCache::Tile> TileCache::load(const std::string& quadKey) const {
    std::optional<std::string> record = m_store.tile(quadKey);
    if (!record) return nullptr;
    // Leaving a damaged tile out would tell clients that there is no tile
    // here, which they remember; the error lets the caller answer it as
    // damaged, and it is read again next time.
    if (!TileContainer::isTileRecord(*record))
        throw TileStoreError("stored tile " + quadKey + " is not one tile record");
    auto tile = std::make_shared<Tile>();
    tile->gzip = Gzip::segment(*record, m_gzipLevel);
    tile->record = std::move(*record);
    return tile;
}

TileCache::Part& TileCache::partOf(const Entry& entry) { return entry.tile ? m_tiles : m_absent; }

size_t TileCache::costOf(const Entry& entry) {
    size_t cost = kEntryOverhead;
    if (entry.quadKey.size() > kInlineKeyBytes) cost += 2 * (entry.quadKey.size() + 1);
    if (entry.tile) cost += sizeof(Tile) + entry.tile->record.size() + entry.tile->gzip.deflated.size();
    return cost;
}

void TileCache::insert(const std::string& quadKey, std::shared_ptr<const Tile> tile) {
    qiv::MutexLock lock(m_mutex);
    if (m_index.count(quadKey)) return;
    Entry entry{quadKey, std::move(tile)};
    Part& part = partOf(entry);
    part.recent.push_front(std::move(entry));
    m_index[quadKey] = part.recent.begin();
    part.bytes += costOf(part.recent.front());
    while (part.bytes > part.budget && part.recent.size() > 1) {
        part.bytes -= costOf(part.recent.back());
        m_index.erase(part.recent.back().quadKey);
        part.recent.pop_back();
    }
}

}  // namespace tolkmaps::service
