/*
 * Forwards the capacity to LRUCache, which bounds the entry count.
 */
#include "MemoryCache.h"

namespace qiv {

MemoryCache::MemoryCache(int capacity) : LRUCache(capacity) {}

} // namespace qiv
