#ifndef TOLKMAPS_MODEL_DETAILTILECACHE_H
#define TOLKMAPS_MODEL_DETAILTILECACHE_H

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LRUCache.h"
#include "MemoryCache.h"
#include "Mutex.h"
#include "ThreadPool.h"

class K7DataCtg;

namespace qiv {

// The indoor detail tiles of recently seen quad keys, read and decoded on a
// worker of its own and kept in memory, so that a frame never reads a file.
// A key without a detail file is remembered as such, and asked again only
// once it has left the cache. Tiles are shared: a frame holding one keeps
// it alive when the cache evicts it. Any thread.
class DetailTileCache {
public:
    // Reads the detail tiles of some keys into new records the caller owns.
    using Loader = std::function<std::map<std::string, K7DataCtg*>(const std::vector<std::string>& keys)>;

    static constexpr int kDefaultCapacity = 64;

    explicit DetailTileCache(Loader loader, int capacity = kDefaultCapacity);
    ~DetailTileCache();
    DetailTileCache(const DetailTileCache&) = delete;
    DetailTileCache& operator=(const DetailTileCache&) = delete;

    // The cached tiles of `keys` (keys without a file are left out). Keys not
    // known yet are read on the worker; answers through `pending` whether
    // some are still being read.
    std::map<std::string, TileRef> get(const std::vector<std::string>& keys, bool* pending);
    // Forgets every tile, so that changed files are read again.
    void clear();

private:
    void load(const std::vector<std::string>& keys);

    Loader m_loader;
    // Guards the tiles and the keys being read. Innermost: taken alone (inside
    // the engine's frame lock at most); the loader and the queue run outside it.
    Mutex m_mutex;
    // A null tile: the key has no detail file.
    LRUCache<std::string, TileRef> m_tiles TM_GUARDED_BY(m_mutex);
    std::set<std::string> m_inFlight TM_GUARDED_BY(m_mutex);
    // Last member: its worker stops before the members it uses go.
    ThreadPool m_pool{1, ThreadPriority::kBackground};
};

}  // namespace qiv

#endif
