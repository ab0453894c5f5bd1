// Cutting on several threads, with the cut tiles held within a memory budget
// and spilled to disk beyond it, gives the same store as one thread with
// everything in memory; an input read once for several layers gives each of
// them every feature its filter takes.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

namespace {

// A dense city's vector tiles, an OpenStreetMap file read for three layers
// (a building that two filters take) and GeoJSON areas, lines and labels.
const char* const kMixedInputs = R"(
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "building IS NOT NULL", "section": "ground",
   "category": "building", "levels": [15, 16]},
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "highway IS NOT NULL", "section": "ground",
   "category": "road_residential", "levels": [13, 16]},
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "name IS NOT NULL", "section": "points",
   "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 16]},
  {"input": "indoor_building.osm", "layer": "multipolygons", "where": "building IS NOT NULL", "section": "ground",
   "category": "building", "levels": [15, 17]},
  {"input": "indoor_building.osm", "layer": "multipolygons", "where": "name IS NOT NULL", "section": "points",
   "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 17]},
  {"input": "indoor_building.osm", "layer": "points", "section": "points", "category": "poi",
   "labels": {"jpn": "name"}, "levels": [16, 17]},
  {"input": "water_with_hole.geojson", "category": "lake", "section": "background", "levels": [10, 14]},
  {"input": "a_road.geojson", "category": "road_primary", "section": "ground", "levels": [10, 15]},
  {"input": "places.geojson", "section": "points", "category": "place_town", "levels": [2, 8],
   "labels": {"jpn": "name"}, "rank": "scalerank"}
)";

std::map<std::string, std::string> storedTiles(const TilerTestRun& run) {
    std::map<std::string, std::string> tiles;
    for (const auto& tile : run.tiler().tiles()) tiles[tile.first] = run.store().tile(tile.first).value_or("");
    return tiles;
}

Tiler::Options options(unsigned threads, int64_t memoryBytes) {
    Tiler::Options options;
    options.threads = threads;
    options.memoryBytes = memoryBytes;
    return options;
}

}  // namespace

TEST(ParallelCutTest, AnyThreadCountAndMemoryBudgetGiveTheSameStore) {
    const TilerTestRun single(tilerRecipe(kMixedInputs), options(1, int64_t(1) << 30));
    const auto expected = storedTiles(single);
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(single.tiler().stats().spills, 0);
    struct Case {
        const char* name;
        unsigned threads;
        int64_t memoryBytes;
    };
    const Case cases[] = {
        {"three threads", 3, int64_t(1) << 30},
        {"one thread, spilling after every feature", 1, 1},
        {"four threads, spilling after every feature", 4, 1},
    };
    for (const auto& test : cases) {
        const TilerTestRun run(tilerRecipe(kMixedInputs), options(test.threads, test.memoryBytes));
        EXPECT_EQ(storedTiles(run), expected) << test.name;
        EXPECT_EQ(run.store().localVersion(), single.store().localVersion()) << test.name;
        EXPECT_EQ(run.store().backgroundMap(), single.store().backgroundMap()) << test.name;
        EXPECT_EQ(run.tiler().stats().featuresUsed, single.tiler().stats().featuresUsed) << test.name;
        EXPECT_EQ(run.tiler().stats().dropped, single.tiler().stats().dropped) << test.name;
        if (test.memoryBytes == 1) {
            EXPECT_GT(run.tiler().stats().spills, 10) << test.name;
        }
    }
}

TEST(ParallelCutTest, EachLayerOfASharedInputGetsEveryFeatureItsFilterTakes) {
    const TilerTestRun together(tilerRecipe(kMixedInputs));
    const auto& layers = together.tiler().stats().layers;
    std::map<std::string, int64_t> alone;
    for (const char* layer : {
             R"({"input": "indoor_building.osm", "layer": "multipolygons", "where": "building IS NOT NULL",
                 "section": "ground", "category": "building", "levels": [15, 17]})",
             R"({"input": "indoor_building.osm", "layer": "multipolygons", "where": "name IS NOT NULL",
                 "section": "points", "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 17]})",
             R"({"input": "indoor_building.osm", "layer": "points", "section": "points", "category": "poi",
                 "labels": {"jpn": "name"}, "levels": [16, 17]})"}) {
        const TilerTestRun run(tilerRecipe(layer));
        alone[run.tiler().stats().layers.at(0).layer] = run.tiler().stats().layers.at(0).features;
    }
    for (const auto& layer : alone) {
        EXPECT_GT(layer.second, 0) << layer.first;
        bool found = false;
        for (const auto& shared : layers) {
            if (shared.layer != layer.first) continue;
            found = true;
            EXPECT_EQ(shared.features, layer.second) << layer.first;
        }
        EXPECT_TRUE(found) << layer.first;
    }
}
