// OpenStreetMap vector tiles read as one layer: two neighbouring tiles cut
// from the Montevideo tiles, which both hold a primary road across their
// common edge. The road comes out once and whole, the tile of each file
// comes from its name, and a recipe maps the tags to design categories in
// tiles that decode and have the kit's layout.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>
#include <string>

#include "K7DataCtg.h"
#include "SourceLayer.h"
#include "TileGrid.h"
#include "TileLayoutCheck.h"
#include "TilerTestRun.h"
#include "VectorTileSet.h"

using namespace tolkmaps::tiler;

namespace {

// The wildcard makes this a pattern over every .mvt file of the fixture folder, as isPattern is
// tested to accept below.
const std::string kPattern = "montevideo/*.mvt";
// The western edge of tile 12/1409, on the world plane.
const double kCommonEdge = TileGrid::side(12) * 1409;

// A feature as read: its kind, its extent on the world plane, and its number of GEOS
// sub-geometries.
struct ReadFeature {
    SourceFeature::Kind kind;
    WorldBox extent;
    int parts;
};

// The features of the fixture set by "@type/@id".
std::map<std::string, ReadFeature> readAll(VectorTileSet& tiles, GeosContext& geos) {
    std::map<std::string, ReadFeature> features;
    int64_t skipped = 0;
    // next() returns nothing at the end of the set and counts in `skipped` the features it passes
    // over.
    while (auto feature = tiles.next(geos, skipped)) {
        // For a single line GEOS reports one geometry; a multi-line made of unjoined pieces would
        // report more.
        ReadFeature read{feature->kind(), {}, GEOSGetNumGeometries_r(geos.handle(), feature->geometry())};
        geos.extent(feature->geometry(), read.extent);
        const std::string name = feature->attribute("@type") + "/" + feature->attribute("@id");
        // emplace leaves the map unchanged and reports false when the name is already present,
        // which catches a feature read from both tiles.
        EXPECT_TRUE(features.emplace(name, read).second) << name << " came out twice";
    }
    EXPECT_EQ(skipped, 0);
    return features;
}

// The extent of the road's part in one tile of the fixture, read alone.
WorldBox roadPartIn(GeosContext& geos, int x) {
    // One file read as a plain source: the X, Y and Z options give its tile, and the filter keeps
    // the primary road.
    SourceLayer tile(tilerFixture("montevideo/12-" + std::to_string(x) + "-2471.mvt"), "osm", "highway = 'primary'",
                     {"X=" + std::to_string(x), "Y=2471", "Z=12"});
    int64_t skipped = 0;
    WorldBox extent;
    auto road = tile.next(geos, skipped);
    // The extent stays default-constructed when the tile yields no road.
    if (road) geos.extent(road->geometry(), extent);
    return extent;
}

}  // namespace

TEST(VectorTileSetTest, ARoadThatBothTilesHoldComesOutOnceAndWhole) {
    GeosContext geos;
    VectorTileSet tiles(tilerFixture(kPattern), "osm", "", geos);
    const auto features = readAll(tiles, geos);
    // Exactly one feature was found in both tiles and joined.
    EXPECT_EQ(tiles.joinedRepeats(), 1);
    ASSERT_EQ(features.size(), 6u);
    const ReadFeature& road = features.at("way/203827355");
    EXPECT_EQ(road.kind, SourceFeature::LINE);
    EXPECT_EQ(road.parts, 1) << "the parts of both tiles merge into one line";
    // The merged road's extent must enclose the part read from each tile alone, so neither tile's
    // piece is lost.
    for (int x : {1408, 1409}) {
        const WorldBox part = roadPartIn(geos, x);
        EXPECT_TRUE(road.extent.west <= part.west && road.extent.east >= part.east &&
                    road.extent.south <= part.south && road.extent.north >= part.north)
            << "the part in 12/" << x << " is kept";
    }
    // Lying on both sides of the common edge shows that the halves of both tiles are present.
    EXPECT_LT(road.extent.west, kCommonEdge);
    EXPECT_GT(road.extent.east, kCommonEdge);
}

TEST(VectorTileSetTest, TheTileOfAFileComesFromItsName) {
    const struct {
        const char* name;
        bool tile;
        int z, x, y;
    } cases[] = {
        {"12-1408-2471.mvt", true, 12, 1408, 2471},
        {"0-0-0.mvt", true, 0, 0, 0},
        {"12-4096-0.mvt", false, 0, 0, 0},  // x beyond the level
        {"12-1408.mvt", false, 0, 0, 0},
        {"12-1408-2471.mvt.gz", false, 0, 0, 0},
        {"z12-1408-2471.mvt", false, 0, 0, 0},
        {"12--1-5.mvt", false, 0, 0, 0},
    };
    for (const auto& tileCase : cases) {
        // Preset to -1 so that a true result must have written all three.
        int z = -1;
        int x = -1;
        int y = -1;
        ASSERT_EQ(VectorTileSet::tileOf(tileCase.name, z, x, y), tileCase.tile) << tileCase.name;
        if (tileCase.tile) {
            EXPECT_EQ((std::vector<int>{z, x, y}), (std::vector<int>{tileCase.z, tileCase.x, tileCase.y}));
        }
    }
    EXPECT_TRUE(VectorTileSet::isPattern("city/*.mvt"));
    EXPECT_FALSE(VectorTileSet::isPattern("city/12-1-1.mvt"));
    // A wildcard in the folder part alone does not make a pattern.
    EXPECT_FALSE(VectorTileSet::isPattern("city*/land.shp"));
}

TEST(VectorTileSetTest, AFilterIsTakenByTheTilesThatHaveItsFieldsAndRefusedWhenNoneHas) {
    GeosContext geos;
    VectorTileSet buildings(tilerFixture(kPattern), "osm", "building IS NOT NULL", geos);
    // A tile whose data lacks a field the filter names is skipped, while a filter that no tile can
    // take makes the constructor throw.
    EXPECT_EQ(buildings.count(), 1) << "12/1408 has no building field and is passed over";
    EXPECT_THROW(VectorTileSet(tilerFixture(kPattern), "osm", "shop IS NOT NULL", geos), SourceError);
    // A pattern that matches no fixture file throws as well.
    EXPECT_THROW(VectorTileSet(tilerFixture("montevideo/9*.mvt"), "osm", "", geos), SourceError);
}

TEST(VectorTileSetTest, TagsMapToTheirCategoriesInTilesWithTheKitsLayout) {
    // The amenity layer maps restaurant and bank to their own categories; any other amenity value
    // falls back to "poi".
    TilerTestRun run(tilerRecipe(R"(
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "highway IS NOT NULL", "section": "ground",
   "category_field": "highway", "categories": {"primary": "road_primary"}, "levels": [12, 15]},
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "building IS NOT NULL", "section": "ground",
   "category": "building", "levels": [15, 15]},
  {"input": "montevideo/*.mvt", "layer": "osm", "where": "amenity IS NOT NULL", "section": "points",
   "category_field": "amenity", "categories": {"restaurant": "poi_restaurant", "bank": "poi_bank"},
   "category": "poi", "labels": {"jpn": "name"}, "levels": [15, 15]}
)"));
    std::map<std::string, std::set<std::string>> categories;
    for (const auto& tile : run.tiler().tiles()) {
        // Sections 1 and 2 hold design groups keyed by category; labels come from labels(), whose
        // keys carry the category as their second member.
        for (int section : {1, 2}) {
            for (const auto& group : tile.second.groups(section)) categories[group.second.category].insert(tile.first);
        }
        for (const auto& labels : tile.second.labels()) {
            // A label is keyed as "category:first text", for example "poi:Atahualpa".
            for (const auto& label : labels.second) categories[labels.first.second + ":" + label.texts[0]].insert(tile.first);
        }
    }
    // count() tests only that the category appears in some tile.
    EXPECT_EQ(categories.count("road_primary"), 1u);
    EXPECT_EQ(categories.count("building"), 1u);
    EXPECT_EQ(categories["poi_restaurant:Lo de Clemente"].size(), 1u);
    EXPECT_EQ(categories["poi_bank:BROU Agencia PORTONES"].size(), 1u);
    EXPECT_EQ(categories["poi:Atahualpa"].size(), 1u) << "a pharmacy without a row of its own";

    const auto decoded = run.decodedTiles();
    // decodedTiles leaves out any tile that does not decode, so equal sizes mean that every tile
    // decoded.
    EXPECT_EQ(decoded.size(), run.tiler().tiles().size()) << "every tile decodes";
    for (const auto& tile : decoded) {
        tilelayout::LayoutCheck check(tile.first, *tile.second);
        // The message is built only when the check fails, so front() is read only when there is at
        // least one problem.
        EXPECT_TRUE(check.problems().empty()) << check.problems().front();
    }
}
