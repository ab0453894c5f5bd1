#ifndef TOLKMAPS_MODEL_FLOORNAMES_H
#define TOLKMAPS_MODEL_FLOORNAMES_H

#include <optional>
#include <string>

namespace qiv {

// Display names of floor values (tenths of a storey): 10 "1F", 20 "2F",
// 15 "M2F" (a mezzanine below the second floor), -10 and -15 "B1F",
// 100000 and above "RF" (the roof). Values from -9 to 9 have no name.
class FloorNames {
public:
    static constexpr long kRoofFloor = 100000;

    // The name of a floor value, or nothing for -9 .. 9.
    static std::optional<std::string> FloorValueToFloorName(long value);
    // The floor value of a name made by FloorValueToFloorName; "RF" is the
    // roof value. Digits that do not form a number count as 0. Names are
    // not unique (two basements may share one), so a choice is made by value,
    // never by converting a shown name back.
    static long FloorNameToFloorValue(const std::string& name);
};

}  // namespace qiv

#endif
