#ifndef TOLKMAPS_TILER_INDOORENCODER_H
#define TOLKMAPS_TILER_INDOORENCODER_H

#include <cstdint>
#include <map>
#include <string>

#include "IndoorBuilding.h"
#include "IndoorTile.h"
#include "TileEncoder.h"

class K7DataGroup;

namespace tolkmaps::tiler {

// Encodes a detail tile with the record library, laid out like a map tile
// so that the kit finds its header and sections by position:
//
//   "ctg" tile
//     "ctg" header: "qak" quad key
//     "ctg" body, the indoor root
//       "ctg" indoor header (section 0)
//         "ctg" layers: one "dly" floor value per layer, ascending
//         "ctg" buildings: one group per building touching the tile
//       "ctg" per layer, in layer order: one entry per building on it
//         "ctg" floor info: "dtn" floor name, "sno" building id
//         "ctg" floor plan: "pgg"/"lng" groups as in a map tile's background
//         "ctg" point data: "mag" groups as in a map tile's points
//
// A building group holds a "ctg" of its "dly" floor values (ascending), a
// "ctg" of the parallel "dnm" order numbers (1 for the lowest floor), "sno"
// its id, "dp4" the corners of its footprint's box (south-west, then
// north-east, whole world units that hold the footprint), "dly" the floor
// shown first and, when it has a name, "dtn".
class IndoorEncoder {
public:
    explicit IndoorEncoder(const TileEncoder& tiles) : m_tiles(tiles) {}

    std::string encode(const std::string& quadKey, const IndoorTile& tile,
                       const std::map<uint64_t, IndoorBuilding>& buildings) const;

private:
    static K7DataGroup* indoorHeader(const IndoorTile& tile, const std::map<uint64_t, IndoorBuilding>& buildings);
    static K7DataGroup* buildingGroup(const IndoorBuilding& building);
    K7DataGroup* layerEntry(int floor, uint64_t building, const TileContent& plan) const;

    const TileEncoder& m_tiles;
};

}  // namespace tolkmaps::tiler

#endif
