// Floor values from OpenStreetMap's level tags, and their names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloorNumbering.h"

using namespace tolkmaps::tiler;

namespace {

// Floors are numbered in tens: the floors above ground are 10, 20, 30 and so on, and those below
// are -10, -20 and so on. So three levels give 10, 20, 30, and two levels with one underground
// give -10, 10, 20. A zero count, a negative count, a word, nan or inf gives no floors, and so do
// the oversized counts 1e9 and 201 / 31.
TEST(FloorNumberingTest, BuildingLevelsGiveFloorsAboveAndBelowGround) {
    struct Case {
        const char* levels;
        const char* underground;
        std::vector<int> floors;
    };
    const Case cases[] = {
        {"3", "", {10, 20, 30}},
        {"2", "1", {-10, 10, 20}},
        {"", "2", {-20, -10}},
        {"2.5", "", {10, 20, 30}},
        {"0", "", {}},
        {"many", "", {}},
        {"-2", "", {}},
        {"1e9", "", {}},
        {"nan", "inf", {}},
        {"201", "31", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloorNumbering::buildingFloors(c.levels, c.underground), c.floors)
            << c.levels << " / " << c.underground;
    }
}

// A level tag L gives 10·(L+1) from zero up and 10·L below zero. So 0 gives 10, 0.5 gives 15, -1
// gives -10 and -0.5 gives -5. Values joined by semicolons give sorted floors without repeats,
// with unreadable parts skipped. Spaces around a value are ignored. Ranges, words and 300 give
// nothing.
TEST(FloorNumberingTest, LevelTagsGiveFloorsWithMezzaninesBetween) {
    struct Case {
        const char* level;
        std::vector<int> floors;
    };
    const Case cases[] = {
        {"0", {10}},       {"1", {20}},          {"-1", {-10}},    {"0.5", {15}},      {"-0.5", {-5}},
        {"-2", {-20}},     {"1;0", {10, 20}},    {" 2 ", {30}},    {"0;x;0", {10}},    {"", {}},
        {"ground", {}},    {"1-3", {}},          {"300", {}},      {"nan", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FloorNumbering::levelFloors(c.level), c.floors) << '"' << c.level << '"';
}

// A half floor such as 15 is named as a mezzanine of the floor above, M2F. The values 5 and -5
// have no name. The default is 10 when present, otherwise the highest floor below ground,
// otherwise the lowest floor, as the four calls show.
TEST(FloorNumberingTest, NamesAndTheFloorShownFirst) {
    const std::pair<int, const char*> names[] = {{10, "1F"}, {20, "2F"}, {15, "M2F"}, {25, "M3F"},
                                                 {-10, "B1F"}, {-20, "B2F"}, {5, ""}, {-5, ""}};
    for (const auto& name : names) EXPECT_EQ(FloorNumbering::name(name.first), name.second) << name.first;

    EXPECT_EQ(FloorNumbering::defaultFloor({-10, 10, 20}), 10);
    EXPECT_EQ(FloorNumbering::defaultFloor({-20, -10}), -10);
    EXPECT_EQ(FloorNumbering::defaultFloor({20, 30}), 20);
    EXPECT_EQ(FloorNumbering::defaultFloor({5, 15}), 15);
}

}  // namespace
