#ifndef TOLKMAPS_MODEL_LOCALCACHE_H
#define TOLKMAPS_MODEL_LOCALCACHE_H

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "LRUCache.h"
#include "StringPairHash.h"

namespace qiv {

// Disk cache of raw tile bytes, bounded in bytes. Each tile lives in
// root/<len>/<service id>/<quad key>/local.dat; the index maps the pair
// (service id, quad key) to that relative directory. No index file is kept:
// `setPath` rebuilds the index from the files found. No lock of its own
// (the cache controller serialises); file access goes through FileManager.
// The names come from the service's answers, so every path is made by
// `tileDirectory`, which takes only a safe service id (CacheNames::isSafeName)
// and a quad key (CacheNames::isQuadKey): a tile is never read, written or
// removed outside the root. Other pairs are refused and logged.
//
// Pinning: a tile may be pinned by owners (offline regions, named by a safe
// name). A pinned tile is never evicted and its bytes do not count against
// the limit; it goes only when its last owner unpins it (then it is an
// ordinary entry again), when it is unreadable, or with the whole cache. The
// owners are kept next to the tile in root/<value>/pins, one a line, so that
// `setPath` restores them before anything is evicted.
class LocalCache : public LRUCache<StringPair, std::string, StringPairHash> {
public:
    explicit LocalCache(uint64_t limit);

    // Sets the root directory and rebuilds the index from the "local.dat"
    // files below it; the last file listed counts as the most recent.
    void setPath(const std::string& root);
    // Sets the byte limit and evicts least recently used tiles down to it.
    void setSize(uint64_t bytes);
    // `value` must be createValue(key) of a valid key, else -1.
    // Reads root/value/local.dat into a new[] buffer (free with delete[]).
    // 0 on a hit; -1 when the pair is not indexed, or when the file is missing
    // or empty, which also drops the entry.
    int get(const StringPair& key, const std::string& value, char*& buffer, int* length);
    // Stores the bytes for the pair as the most recent tile, then evicts down
    // to the limit; an older copy is removed first. 0, or -1 for no bytes, a
    // refused pair, or when the file cannot be written (then nothing is indexed).
    int put(const StringPair& key, const std::string& value, const char* data, int length);
    // Evicts everything, removes the root and creates it empty again.
    void clear() override;
    // Forgets every entry without touching the files (they are gone already).
    void forget();
    void clean() override;
    void deleteValue(std::string& value) override;

    // Pins the pair for `owner` (idempotent: an owner pins a pair once).
    // A pair not stored yet is pinned as soon as it is put. -1 for a refused
    // pair or owner, or when the owners cannot be written next to a stored tile.
    int pin(const StringPair& key, const std::string& owner);
    // Drops `owner`'s pin of the pair; without owners left it is evictable again.
    void unpin(const StringPair& key, const std::string& owner);
    // Drops every pin of `owner`, then evicts down to the limit.
    void unpinAll(const std::string& owner);
    // How many owners pin the pair.
    int pinCount(const StringPair& key) const;
    // The size of the stored tile of the pair in bytes; -1 when not stored.
    int64_t storedSize(const StringPair& key) const;

    // "<quad key length>/<service id>/<quad key>".
    static std::string createValue(const StringPair& key);
    // A safe service id and a quad key: a pair the cache stores.
    static bool isValidKey(const StringPair& key);

    // Bytes of all indexed tiles, pinned ones included.
    uint64_t totalSize() const { return m_total; }
    // Bytes of the indexed tiles that are pinned (not counted against the limit).
    uint64_t pinnedSize() const { return m_pinnedTotal; }
    uint64_t limit() const { return m_limit; }

private:
    // The index's own look-up and store, which know nothing of the files.
    using LRUCache::get;
    using LRUCache::put;

    // root/value when `value` is what a valid key makes and a root is set;
    // false otherwise. The only place that joins a name to the root.
    bool tileDirectory(const std::string& value, std::string* directory) const;
    // tileDirectory for a pair and its value, logging a refusal.
    bool acceptedDirectory(const StringPair& key, const std::string& value,
                           std::string* directory) const;
    static std::string tileFile(const std::string& directory);
    static std::string pinFile(const std::string& directory);
    // The pair a value names; false when the value is not what a valid key makes.
    static bool keyOfValue(const std::string& value, StringPair* key);
    void recoverList();
    // Reads the owners stored next to each indexed tile.
    void recoverPins();
    bool isPinned(const StringPair& key) const { return m_pins.count(key) != 0; }
    // Writes (or, without owners, removes) the owners file of a stored tile.
    int storePins(const StringPair& key);
    // Adds or removes a stored tile's bytes from the pinned total.
    void countPinned(const StringPair& key, bool pinned);

    uint64_t m_limit;
    std::string m_root;
    uint64_t m_total;
    uint64_t m_pinnedTotal;
    // Owners of each pinned pair (only pairs with at least one owner).
    std::unordered_map<StringPair, std::set<std::string>, StringPairHash> m_pins;
};

} // namespace qiv

#endif
