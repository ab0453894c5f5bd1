// A layer that fills tiles puts its areas into exactly the tiles that the
// other layers and the coverage make at its levels: land lies under every
// road tile, no tile exists for land alone, and a feature far from every
// tile is left out with its reason.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

namespace {

// A road in North Devon at levels 12 to 14, land filled in from level 10 to
// 14, coverage of one region at level 11.
const char* const kRoadOnLand = R"(
  {"input": "a_road.geojson", "category": "road_primary", "section": "ground", "levels": [12, 14]},
  {"input": "land_square.geojson", "category": "land", "section": "background", "levels": [10, 14],
   "simplify": 0, "fill_tiles": true}
)";
const char* const kCoverage = R"("regions": {"bay": [-4.30, 51.05, -4.20, 51.10]},
"coverage": [{"levels": [11, 11], "regions": ["bay"]}],
)";

bool holds(const TileContent& tile, int section, const std::string& category) {
    for (const auto& group : tile.groups(section)) {
        if (group.second.category == category && !group.second.records.empty()) return true;
    }
    return false;
}

}  // namespace

TEST(FillTilesTest, LandGoesIntoEveryTileTheOtherLayersAndTheCoverageMakeAndNowhereElse) {
    TilerTestRun run(tilerRecipe(kRoadOnLand, kCoverage));
    std::set<size_t> levels;
    for (const auto& tile : run.tiler().tiles()) {
        const bool road = holds(tile.second, 2, "road_primary");
        const bool covered = tile.first.size() == 11;
        EXPECT_TRUE(road || covered) << tile.first << ": a tile made for land alone";
        EXPECT_TRUE(holds(tile.second, 1, "land")) << tile.first << ": no land under it";
        levels.insert(tile.first.size());
    }
    EXPECT_EQ(levels, (std::set<size_t>{11, 12, 13, 14}));
    EXPECT_EQ(run.decodedTiles().size(), run.tiler().tiles().size()) << "every filled tile decodes";
}

TEST(FillTilesTest, LandFarFromEveryTileIsLeftOutWithItsReason) {
    TilerTestRun run(tilerRecipe(kRoadOnLand));
    EXPECT_EQ(run.tiler().stats().dropped.at("no tile to fill"), 1);
    EXPECT_EQ(run.tiler().stats().featuresUsed, 9 + 1) << "the road's nine parts and the land under them";
}
