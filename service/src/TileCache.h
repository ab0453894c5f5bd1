#ifndef TOLKMAPS_SERVICE_TILECACHE_H
#define TOLKMAPS_SERVICE_TILECACHE_H

#include "Gzip.h"
#include "TileStore.h"

#include "Mutex.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace tolkmaps::service {

// Recently served tiles of a read-only store, each with its bytes and its
// ready gzip segment, so that a tile answer neither reads the store nor
// compresses a tile it sent before. Keys the store lacks are remembered too,
// apart: they may take at most 1/kAbsentShare of the budget, so that asking
// for many keys that have no tile neither evicts tiles nor outgrows the
// budget; tiles take the rest. Every entry is charged what it costs in
// memory, bookkeeping included. In each part the least recently used go
// first. Safe to use from several threads.
class TileCache {
public:
    struct Tile {
        std::string record;
        Gzip::Segment gzip;
    };

    static constexpr size_t kAbsentShare = 8;

    // The store must outlive the cache. `byteBudget` bounds the memory of
    // the cached tiles and absent keys together.
    TileCache(const TileStore& store, size_t byteBudget, int gzipLevel);

    // The tile of a key, or null when the store has none. Throws
    // TileStoreError when the stored bytes are no tile record.
    std::shared_ptr<const Tile> get(const std::string& quadKey);

private:
    struct Entry {
        std::string quadKey;
        std::shared_ptr<const Tile> tile;  // null: the store has none
    };
    // Entries of one kind, most recent first, with their cost and budget.
    struct Part {
        std::list<Entry> recent;
        size_t bytes = 0;
        size_t budget = 0;
    };
    std::shared_ptr<const Tile> load(const std::string& quadKey) const;
    void insert(const std::string& quadKey, std::shared_ptr<const Tile> tile);
    Part& partOf(const Entry& entry) TM_REQUIRES(m_mutex);
    static size_t costOf(const Entry& entry);

    const TileStore& m_store;
    int m_gzipLevel;
    // Guards both parts and the index; tiles are loaded outside it. Taken alone.
    qiv::Mutex m_mutex;
    Part m_tiles TM_GUARDED_BY(m_mutex);
    Part m_absent TM_GUARDED_BY(m_mutex);
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index TM_GUARDED_BY(m_mutex);
};

}  // namespace tolkmaps::service

#endif
