/*
 * Checks `RegionTiles`, which turns a box and a level range into quad keys listed level by level,
 * lowest first. `count` gives the number of keys, and `keys(first, n)` returns up to n of them
 * from position `first` in a fixed order, so a long list can be read in pages. `problem` returns a
 * message for a definition that cannot be saved, and such a definition has no tiles. The tests
 * check the counts, the paging, that the box is covered and what is rejected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RegionTiles.h"
#include "UnitConvertor.h"

using qiv::LatLng;
using qiv::OfflineRegionDefinition;
using qiv::RegionTiles;

namespace {

OfflineRegionDefinition box(double south, double west, double north, double east, int minLevel,
                            int maxLevel) {
    OfflineRegionDefinition definition;
    definition.southWest = LatLng(south, west);
    definition.northEast = LatLng(north, east);
    definition.minLevel = minLevel;
    definition.maxLevel = maxLevel;
    return definition;
}

}  // namespace

TEST(RegionTilesTest, WholeWorldCountsEveryTileOfEachLevel) {
    const RegionTiles world(box(-85, -180, 85, 179.999, 1, 3));
    // Whole-world levels 1 to 3 hold 4^1 + 4^2 + 4^3 = 4 + 16 + 64 = 84 tiles, and none of them is
    // listed twice.
    EXPECT_EQ(4u + 16u + 64u, world.count());
    const std::vector<std::string> keys = world.keys(0, 1000);
    ASSERT_EQ(84u, keys.size());
    EXPECT_EQ(84u, std::set<std::string>(keys.begin(), keys.end()).size());
    // A key's length equals its level, so the first key is from level 1 and the last from level 3.
    EXPECT_EQ(1u, keys.front().size()) << "the lowest level first";
    EXPECT_EQ(3u, keys.back().size());
}

TEST(RegionTilesTest, KeysFromAPositionContinueTheSameOrder) {
    const RegionTiles region(box(-34.95, -56.3, -34.8, -56.0, 10, 13));
    const std::vector<std::string> all = region.keys(0, 100000);
    ASSERT_EQ(region.count(), all.size());
    std::vector<std::string> pieced;
    // Reading pages of 7 keys from positions 0, 7, 14, … and joining them must give the same list
    // as one full read.
    for (uint64_t first = 0; first < region.count(); first += 7) {
        const std::vector<std::string> part = region.keys(first, 7);
        pieced.insert(pieced.end(), part.begin(), part.end());
    }
    EXPECT_EQ(all, pieced);
    // Starting at `count` is one past the last key and yields nothing.
    EXPECT_TRUE(region.keys(region.count(), 7).empty());
}

TEST(RegionTilesTest, EveryPointOfTheBoxLiesInOneOfItsTiles) {
    const OfflineRegionDefinition definition = box(-34.95, -56.3, -34.8, -56.0, 12, 14);
    const std::vector<std::string> keys = RegionTiles(definition).keys(0, 100000);
    const std::set<std::string> inRegion(keys.begin(), keys.end());
    // Nine points per level, the box's corners, edge middles and centre, must each fall in a
    // listed tile; that is 27 checks over levels 12 to 14.
    for (int level = 12; level <= 14; ++level)
        for (double lat : {-34.95, -34.87, -34.8})
            for (double lng : {-56.3, -56.1, -56.0}) {
                SCOPED_TRACE(std::to_string(level) + " " + std::to_string(lat) + "," +
                             std::to_string(lng));
                EXPECT_EQ(1u, inRegion.count(
                                  qiv::UnitConvertor::LatLng2QuadKey(level, LatLng(lat, lng))));
            }
    // Latitude -35.2 is south of the box's south edge at -34.95.
    EXPECT_EQ(0u, inRegion.count(qiv::UnitConvertor::LatLng2QuadKey(12, LatLng(-35.2, -56.1))))
        << "a tile south of the box is not in the region";
}

TEST(RegionTilesTest, DefinitionsThatCannotBeSavedHaveNoTiles) {
    struct Case {
        const char* what;
        OfflineRegionDefinition definition;
    };
    // Each case breaks one rule: reversed corners, level 0, a reversed level range, levels too
    // deep, a latitude above 90 or a NaN coordinate.
    const Case cases[] = {
        {"south of north", box(10, 0, 5, 1, 3, 4)},
        {"west of east", box(0, 10, 1, 5, 3, 4)},
        {"level 0", box(0, 0, 1, 1, 0, 4)},
        {"levels downwards", box(0, 0, 1, 1, 5, 4)},
        {"past the deepest level", box(0, 0, 1, 1, 20, 24)},
        {"latitude past the pole", box(0, 0, 91, 1, 3, 4)},
        {"not a number", box(0, 0, 1, std::nan(""), 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RegionTiles::problem(c.definition).empty());
        EXPECT_EQ(0u, RegionTiles(c.definition).count());
    }
    // A valid box with levels 3 to 4 has no problem.
    EXPECT_TRUE(RegionTiles::problem(box(0, 0, 1, 1, 3, 4)).empty());
}
