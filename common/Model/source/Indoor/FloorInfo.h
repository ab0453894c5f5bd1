#ifndef TOLKMAPS_MODEL_FLOORINFO_H
#define TOLKMAPS_MODEL_FLOORINFO_H

#include <string>

namespace qiv {

/// One floor of a building. Floor values are tenths of a storey: 10 the
/// ground floor, 20 the second, -10 the first basement, a value ending in 5
/// a mezzanine.
struct FloorInfo {
    /// The floor value.
    int value = 0;
    /// Position of the floor in the building's stacking order.
    int order = 0;
    /// The floor's name from the tile's floor groups; empty when none names it.
    std::string name;

    /// Exact comparison of every field.
    bool operator==(const FloorInfo& other) const {
        return value == other.value && order == other.order && name == other.name;
    }
};

}  // namespace qiv

#endif
