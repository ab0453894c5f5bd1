#ifndef TOLKMAPS_TILER_INDOORTILE_H
#define TOLKMAPS_TILER_INDOORTILE_H

#include <cstdint>
#include <map>
#include <set>

#include "TileContent.h"

namespace tolkmaps::tiler {

// What one detail tile collects before it is encoded: the buildings that
// touch it and, per floor value (ascending) and building, the floor's plan
// (the background section's groups) and labels.
struct IndoorTile {
    std::set<uint64_t> buildings;
    std::map<int, std::map<uint64_t, TileContent>> floors;
};

}  // namespace tolkmaps::tiler

#endif
