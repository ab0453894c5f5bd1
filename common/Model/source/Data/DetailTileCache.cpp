/*
 * Keeps decoded detail tiles in an LRU cache under one mutex and fills misses on a single
 * background worker. `get` answers hits at once, marks each missing key as in flight and queues
 * one load for the new ones. `load` runs the loader outside the lock, then stores each result and
 * clears the key's in-flight mark. A key the loader did not return is stored as a null tile.
 */
#include "DetailTileCache.h"

#include <utility>

#include "K7DataCtg.h"

namespace qiv {

DetailTileCache::DetailTileCache(Loader loader, int capacity)
    : m_loader(std::move(loader)), m_tiles(capacity) {}

DetailTileCache::~DetailTileCache() = default;

std::map<std::string, TileRef> DetailTileCache::get(const std::vector<std::string>& keys, bool* pending) {
    std::map<std::string, TileRef> found;
    std::vector<std::string> unknown;
    {
        MutexLock lock(m_mutex);
        for (const std::string& key : keys) {
            TileRef tile;
            if (m_tiles.get(key, tile) == 0) {
                if (tile) found.emplace(key, std::move(tile));
            } else if (m_inFlight.insert(key).second) {
                unknown.push_back(key);
            }
        }
        *pending = !m_inFlight.empty();
    }
    if (!unknown.empty()) m_pool.enqueue([this, unknown] { load(unknown); });
    return found;
}

void DetailTileCache::load(const std::vector<std::string>& keys) {
    std::map<std::string, K7DataCtg*> read = m_loader(keys);
    MutexLock lock(m_mutex);
    for (const std::string& key : keys) {
        const auto tile = read.find(key);
        m_tiles.put(key, tile != read.end() ? TileRef(tile->second) : TileRef());
        m_inFlight.erase(key);
    }
}

void DetailTileCache::clear() {
    MutexLock lock(m_mutex);
    m_tiles.clear();
}

}  // namespace qiv
