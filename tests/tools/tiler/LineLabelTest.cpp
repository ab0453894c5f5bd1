// Lines in a points layer become labels along them: a road's name stands
// at the middle of the road, turned along it and upright, and only at the
// levels where the road is long enough to carry it; unnamed parts of the
// road give no label.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TilerTestRun.h"

namespace {

// Three stretches of the A39 named "WILDNER TOP", 430 to 700 metres long,
// and six unnamed ones, all running from south-west to north-east.
const char* const kRoadNames = R"(
  {"input": "a_road.geojson", "section": "points", "category": "label_road_major", "levels": [12, 16],
   "labels": {"jpn": "roadname"}}
)";

}  // namespace

TEST(LineLabelTest, ARoadsNameStandsAlongItFromTheLevelWhereItFits) {
    TilerTestRun run(tilerRecipe(kRoadNames));
    std::map<int, int> labelsPerLevel;
    for (const auto& tile : run.tiler().tiles()) {
        for (const auto& group : tile.second.labels()) {
            for (const auto& label : group.second) {
                ++labelsPerLevel[static_cast<int>(tile.first.size())];
                EXPECT_EQ(label.texts[0], "WILDNER TOP");
                ASSERT_TRUE(label.angle.has_value()) << tile.first;
                EXPECT_GT(*label.angle, 15) << tile.first << ": the road rises to the north-east";
                EXPECT_LT(*label.angle, 50) << tile.first;
            }
        }
    }
    // Eleven characters take about 66 pixels: about 1.6 km of road at level
    // 12 and 200 m at 16.
    EXPECT_EQ(labelsPerLevel[12], 0);
    EXPECT_EQ(labelsPerLevel[16], 3);
    EXPECT_EQ(run.tiler().stats().featuresUsed, 3) << "the named stretches only";
}
