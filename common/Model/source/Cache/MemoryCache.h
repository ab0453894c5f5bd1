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
using TileRef = std::shared_ptr<const K7DataCtg>;

// Decoded tiles by (service id, quad key). Dropping an entry only drops the
// cache's reference.
class MemoryCache : public LRUCache<StringPair, TileRef, StringPairHash> {
public:
    // Well over twice the keys of a fully tilted full-HD view at 326 dpi (at
    // most 88), so one frame's tiles and their prefetched ancestors never
    // evict each other; frames of larger views grow it (CacheController::
    // reserveMemory) up to MAX_CAPACITY.
    static constexpr int DEFAULT_CAPACITY = 512;
    static constexpr int MAX_CAPACITY = 8192;

    explicit MemoryCache(int capacity = DEFAULT_CAPACITY);
};

} // namespace qiv

#endif
