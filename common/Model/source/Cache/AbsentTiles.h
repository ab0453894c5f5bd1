#ifndef TOLKMAPS_MODEL_ABSENTTILES_H
#define TOLKMAPS_MODEL_ABSENTTILES_H

#include <string>

#include "LRUCache.h"
#include "StringPairHash.h"

namespace qiv {

// Tiles the map service answered it has none of, by (service id, quad key),
// each with the tile data version the answer was for: a key counts as absent
// only for that version, so a new version asks for it again. Bounded: the
// keys least recently settled or checked are forgotten first, and are then
// asked for once more. No lock: the owner serialises access.
class AbsentTiles {
public:
    // Far more than one view and its ancestors list.
    static constexpr int kCapacity = 16384;

    AbsentTiles();

    // Records that `key` has no tile in tile data `version`.
    void settle(const StringPair& key, const std::string& version);
    // Whether `key` was answered without a tile for `version`.
    bool isAbsent(const StringPair& key, const std::string& version);
    void clear();

private:
    LRUCache<StringPair, std::string, StringPairHash> m_versions;
};

} // namespace qiv

#endif
