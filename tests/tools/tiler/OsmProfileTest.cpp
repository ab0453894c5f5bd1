// The built-in OpenStreetMap profile filled in for a real extract (Monaco):
// the extract as every layer's input, levels cut to where the design tables
// draw the layer's categories, the OpenStreetMap attribution, every tile
// over the extract's bounds, and the coastline land under everything, in a
// file that goes with the profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "OsmExtracts.h"
#include "OsmProfile.h"
#include "ScratchDirectory.h"
#include "WorldProjection.h"

using namespace tolkmaps::tiler;

namespace {

// A profile of three layers: one asks for levels below the design tables'
// buildings (from 15), one for a category drawn up to level 21 beyond the
// recipe's last level, one that names the extract by another path.
std::string smallProfile() {
    return std::string(
               "{\"service_id\": \"osm\", \"languages\": [\"jpn\"], \"background_levels\": [10, "
               "10],\n") +
           "\"designs\": \"" + TOLKMAPS_SOURCE_DIR + "/data/designs\", \"icons\": \"" +
           TOLKMAPS_SOURCE_DIR +
           "/data/icons/build\",\n\"attributions\": {\"osm\": \"someone else\"},\n\"layers\": [\n"
           "{\"source\": \"osm\", \"input\": \"extract.osm.pbf\", \"layer\": \"multipolygons\", "
           "\"where\": "
           "\"building IS NOT NULL\", \"section\": \"ground\", \"category\": \"building\", "
           "\"levels\": [11, 18]},\n"
           "{\"source\": \"osm\", \"input\": \"extract.osm.pbf\", \"layer\": \"lines\", \"where\": "
           "\"highway = "
           "'primary'\", \"section\": \"ground\", \"category\": \"road_primary\", \"levels\": [12, "
           "20]},\n"
           "{\"source\": \"osm\", \"input\": \"extract.osm.pbf\", \"layer\": \"lines\", \"where\": "
           "\"highway = "
           "'secondary'\", \"section\": \"ground\", \"category\": \"road_secondary\", \"levels\": "
           "[12, 16]}\n]}\n";
}

}  // namespace

TEST(OsmProfileTest, TheProfileIsFilledInForTheExtract) {
    const std::string monaco = osmExtract("monaco");
    if (!std::filesystem::exists(monaco)) GTEST_SKIP() << "no extract at " << monaco;
    ScratchDirectory scratch;
    const std::string profilePath = scratch.file("profile.json");
    std::ofstream(profilePath) << smallProfile();
    auto profile = std::make_unique<OsmProfile>(monaco, profilePath);
    const Recipe recipe = profile->recipe();

    EXPECT_EQ(recipe.attributions.at("osm"), OsmProfile::ATTRIBUTION);
    ASSERT_EQ(recipe.layers.size(), 4u);
    const RecipeLayer& land = recipe.layers[0];
    EXPECT_EQ(land.category, "land");
    EXPECT_TRUE(land.fillTiles);
    EXPECT_TRUE(std::filesystem::exists(land.input)) << land.input;
    struct Levels {
        int first;
        int last;
    };
    const Levels expected[] = {{12, 20}, {15, 18}, {12, 20}, {12, 16}};
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        SCOPED_TRACE(recipe.layers[i].label());
        EXPECT_EQ(recipe.layers[i].minLevel, expected[i].first);
        EXPECT_EQ(recipe.layers[i].maxLevel, expected[i].last);
        if (i > 0) {
            EXPECT_EQ(recipe.layers[i].input, std::filesystem::absolute(monaco).string());
        }
    }
    ASSERT_EQ(recipe.coverage.size(), 1u);
    EXPECT_EQ(recipe.coverage[0].minLevel, 12);
    EXPECT_EQ(recipe.coverage[0].maxLevel, 20);
    ASSERT_EQ(recipe.coverage[0].regions.size(), 1u);
    const WorldBox& bounds = recipe.coverage[0].regions[0];
    EXPECT_NEAR(WorldProjection::longitude(bounds.west), 7.349, 1e-6);
    EXPECT_NEAR(WorldProjection::latitude(bounds.north), 43.77, 1e-6);

    profile.reset();
    EXPECT_FALSE(std::filesystem::exists(land.input)) << "the land outlived its profile";
}
