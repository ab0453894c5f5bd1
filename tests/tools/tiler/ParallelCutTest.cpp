// Cutting on several threads, with the cut tiles held within a memory budget
// and spilled to disk beyond it, gives the same store as one thread with
// everything in memory; an input read once for several layers gives each of
// them every feature its filter takes.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

namespace {

// A dense city's vector tiles and an OpenStreetMap file, each read for three
// layers (an object that two filters take, a building that two filters
// take), ...
const char* const kSharedInputLayers[] = {
    R"({"input": "montevideo/*.mvt", "layer": "osm", "where": "building IS NOT NULL", "section": "ground",
   "category": "building", "levels": [15, 16]})",
    R"({"input": "montevideo/*.mvt", "layer": "osm", "where": "highway IS NOT NULL", "section": "ground",
   "category": "road_residential", "levels": [13, 16]})",
    R"({"input": "montevideo/*.mvt", "layer": "osm", "where": "name IS NOT NULL", "section": "points",
   "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 16]})",
    R"({"input": "indoor_building.osm", "layer": "multipolygons", "where": "building IS NOT NULL", "section": "ground",
   "category": "building", "levels": [15, 17]})",
    R"({"input": "indoor_building.osm", "layer": "multipolygons", "where": "name IS NOT NULL", "section": "points",
   "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 17]})",
    R"({"input": "indoor_building.osm", "layer": "points", "section": "points", "category": "poi",
   "labels": {"jpn": "name"}, "levels": [16, 17]})",
};
// ... and GeoJSON areas, lines and labels.
const char* const kOwnInputLayers = R"(
  {"input": "water_with_hole.geojson", "category": "lake", "section": "background", "levels": [10, 14]},
  {"input": "a_road.geojson", "category": "road_primary", "section": "ground", "levels": [10, 15]},
  {"input": "places.geojson", "section": "points", "category": "place_town", "levels": [2, 8],
   "labels": {"jpn": "name"}, "rank": "scalerank"}
)";

std::string mixedInputs() {
    std::string layers;
    for (const char* layer : kSharedInputLayers) layers += std::string(layer) + ",\n";
    return layers + kOwnInputLayers;
}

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
    const TilerTestRun single(tilerRecipe(mixedInputs()), options(1, int64_t(1) << 30));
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
        const TilerTestRun run(tilerRecipe(mixedInputs()), options(test.threads, test.memoryBytes));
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

// What layer `index` put into the tiles: its groups' records and its labels'
// places, texts and feature ids.
std::map<std::string, std::string> layerContent(const Tiler& tiler, int index) {
    std::map<std::string, std::string> content;
    for (const auto& tile : tiler.tiles()) {
        std::string& text = content[tile.first];
        for (int section : {1, 2}) {
            for (const auto& group : tile.second.groups(section)) {
                if (std::get<0>(group.first) != index) continue;
                text += group.second.category + ":";
                for (const auto& record : group.second.records) {
                    for (uint32_t value : record) text += std::to_string(value) + ",";
                    text += ";";
                }
            }
        }
        for (const auto& group : tile.second.labels()) {
            if (group.first.first != index) continue;
            for (const auto& label : group.second) {
                text += std::to_string(label.objectId & 0xFFFFFFFFFFFFULL) + "@" + std::to_string(label.x) + "," +
                        std::to_string(label.y) + ":" + label.texts[0] + ";";
            }
        }
        if (text.empty()) content.erase(tile.first);
    }
    return content;
}

// Each layer counts the features its filter takes and the repeats joined
// into them, and cuts them into the same tiles, as when it reads the input
// alone.
TEST(ParallelCutTest, EachLayerOfASharedInputGetsEveryFeatureItsFilterTakes) {
    const TilerTestRun together(tilerRecipe(mixedInputs()));
    const auto& layers = together.tiler().stats().layers;
    for (size_t i = 0; i < std::size(kSharedInputLayers); ++i) {
        const TilerTestRun alone(tilerRecipe(kSharedInputLayers[i]));
        const auto& expected = alone.tiler().stats().layers.at(0);
        EXPECT_GT(expected.features, 0) << expected.layer;
        EXPECT_EQ(layers.at(i).layer, expected.layer);
        EXPECT_EQ(layers.at(i).features, expected.features) << expected.layer;
        EXPECT_EQ(layerContent(together.tiler(), static_cast<int>(i)), layerContent(alone.tiler(), 0)) << expected.layer;
    }
}
