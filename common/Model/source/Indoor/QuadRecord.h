#ifndef TOLKMAPS_MODEL_QUADRECORD_H
#define TOLKMAPS_MODEL_QUADRECORD_H

#include <map>
#include <vector>

#include "BuildingInfo.h"

namespace qiv {

// What one indoor tile holds: the layer index of each floor value, and its
// buildings in tile order.
struct QuadRecord {
    std::map<int, int> layerByFloor;
    std::vector<BuildingInfo> buildings;
};

}  // namespace qiv

#endif
