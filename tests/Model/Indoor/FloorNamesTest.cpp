/*
 * Checks both directions of FloorNames' mapping. Floor values in tens map to numbered floors,
 * values five above map to mezzanine names, negative values map to basements, and large values
 * such as 100000 and 250000 map to the roof. Names that carry no number map back to 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FloorNames.h"

namespace {

using qiv::FloorNames;

TEST(FloorNamesTest, ValuesNameTheirFloors) {
    const struct {
        long value;
        std::optional<std::string> name;
    } cases[] = {{10, "1F"},    {20, "2F"},    {25, "M3F"},  {15, "M2F"},        {100000, "RF"}, {250000, "RF"},
                 {-10, "B1F"}, {-15, "B1F"}, {-20, "B2F"}, {5, std::nullopt}, {-5, std::nullopt}, {0, std::nullopt}};
    // 15 gives M2F and 25 gives M3F, the mezzanine of the floor above; -15 gives B1F like -10. The
    // values 5, -5 and 0 have no name.
    for (const auto& c : cases) {
        EXPECT_EQ(FloorNames::FloorValueToFloorName(c.value), c.name) << c.value;
    }
}

TEST(FloorNamesTest, NamesTurnBackIntoValues) {
    const struct {
        const char* name;
        long value;
    } cases[] = {{"1F", 10}, {"2F", 20}, {"M2F", 15}, {"B1F", -10}, {"B2F", -20}, {"xF", 0}, {"F", 0}};
    for (const auto& c : cases) {
        // xF and F have no number, so both give 0, a value no floor name in these cases stands
        // for.
        EXPECT_EQ(FloorNames::FloorNameToFloorValue(c.name), c.value) << c.name;
    }
}

TEST(FloorNamesTest, TheRoofNameTurnsBackIntoTheRoofValue) {
    const auto roof = FloorNames::FloorValueToFloorName(FloorNames::kRoofFloor);
    ASSERT_TRUE(roof);
    // Many values share the name RF, so the round trip is checked only from kRoofFloor itself.
    EXPECT_EQ(FloorNames::FloorNameToFloorValue(*roof), FloorNames::kRoofFloor);
}

}  // namespace
