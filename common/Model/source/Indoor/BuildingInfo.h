#ifndef TOLKMAPS_MODEL_BUILDINGINFO_H
#define TOLKMAPS_MODEL_BUILDINGINFO_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "FloorInfo.h"

namespace qiv {

/// One building with indoor floors, as an indoor tile describes it.
struct BuildingInfo {
    /// The building's id in the map data.
    uint64_t id = 0;
    /// The floor value shown for it now; filled when buildings are handed out.
    int currentFloor = 0;
    /// The floor shown first.
    int defaultFloor = 0;
    /// The building's name; empty when the data names none.
    std::string name;
    /// In the order of the tile (ascending floor values).
    std::vector<FloorInfo> floors;
    /// Corners of its footprint's box in world units (y north): minimum first.
    std::array<PointLF, 2> area{};
    /// No floor value is above 0.
    bool noUpperFloor = true;
    /// Under the camera target.
    bool focused = false;

    /// Whether one of its floors has the floor value `value`.
    bool hasFloor(int value) const {
        for (const FloorInfo& floor : floors) {
            if (floor.value == value) return true;
        }
        return false;
    }
    /// Exact comparison of every field.
    bool operator==(const BuildingInfo& other) const {
        return id == other.id && currentFloor == other.currentFloor &&
               defaultFloor == other.defaultFloor && name == other.name && floors == other.floors &&
               area[0] == other.area[0] && area[1] == other.area[1] &&
               noUpperFloor == other.noUpperFloor && focused == other.focused;
    }
};

}  // namespace qiv

#endif
