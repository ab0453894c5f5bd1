#ifndef TOLKMAPS_MODEL_MEMORYCACHE_H
#define TOLKMAPS_MODEL_MEMORYCACHE_H

#include <memory>

#include "LRUCache.h"
#include "StringPairHash.h"

class K7DataCtg;

namespace qiv {

// A decoded tile shared by the memory cache and everyone who looked it up:
// it lives until the last holder lets go, so an eviction, erase or clear on
// another thread never frees a tile that a frame or a worker still reads.
// A tile is not changed once it is stored.
using TileRef = std::shared_ptr<K7DataCtg>;

// Decoded tiles by (service id, quad key). Dropping an entry only drops the
// cache's reference.
class MemoryCache : public LRUCache<StringPair, TileRef, StringPairHash> {
public:
    // Twice the keys of a tilted full-HD view at the deepest levels, so one
    // frame's tiles and their prefetched ancestors never evict each other.
    static constexpr int DEFAULT_CAPACITY = 512;

    explicit MemoryCache(int capacity = DEFAULT_CAPACITY);
};

} // namespace qiv

#endif
