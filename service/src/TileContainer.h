#ifndef TOLKMAPS_SERVICE_TILECONTAINER_H
#define TOLKMAPS_SERVICE_TILECONTAINER_H

#include <string>
#include <string_view>
#include <vector>

namespace tolkmaps::service {

// The body of a tile answer: one "ctg" record whose content is the tile
// records back to back, each a "ctg" record as stored. No tiles give the
// empty container "ctg" with length 0.
class TileContainer {
public:
    // Throws std::invalid_argument when a tile is not exactly one "ctg" record.
    static std::string encode(const std::vector<std::string_view>& tiles);
    // Whether `tile` is exactly one "ctg" record, as encode needs it.
    static bool isTileRecord(const std::string& tile);
    // The quad key in the header of a tile record. Empty when the tile has
    // none or does not decode.
    static std::string quadKeyOf(const std::string& tile);
    // The stand-in for a tile that could not be read: a tile record whose
    // header holds the quad key, as every tile's does, and whose body is a
    // record cut short. The container around it stays whole, so the other
    // tiles of an answer are taken, while a client that decodes its tiles
    // refuses this one and keeps nothing for the key (neither a tile nor
    // "no tile here"), so that it asks again later.
    static std::string damagedTile(const std::string& quadKey);
};

}  // namespace tolkmaps::service

#endif
