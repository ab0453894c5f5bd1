// A recipe is checked against the design tables and its inputs before any
// work: data that no table would draw, or a filter on a column the input
// lacks, is refused with the layer and its line, and no store is written.
// OpenStreetMap tags read like columns in filters.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "DesignCatalog.h"
#include "RecipeCheck.h"
#include "RecipeError.h"
#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

namespace {

// A one-layer recipe that is fine on its own. Cases put it before the layer under test so that the
// faulty layer is not the first, and the reported line must then point past it.
const char* const kRoad = R"({"input": "a_road.geojson", "category": "road_primary", "section": "ground", "levels": [10, 12]})";

int lineOf(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return -1;
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

// stat succeeds for directories as well as files, so this one helper checks both the store and its
// detail folder.
bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

TEST(RecipeCheckTest, DataNoDesignDrawsOrAFilterOnAMissingColumnIsRefusedWithItsLayerBeforeAnyWork) {
    struct Case {
        const char* what;
        std::string layers;
        std::string marker;  // the text on the line at fault
        const char* reason;
        bool english = false;  // "eng" joins the recipe's languages
    };
    // Each reason is matched as a substring of the error message, so the file-and-line prefix and
    // the rest of the wording may vary.
    const Case cases[] = {
        {"a misspelt category",
         std::string(kRoad) + R"(,
  {"input": "water_with_hole.geojson", "category": "laek", "section": "ground", "levels": [10, 12]})",
         "laek", "no design table draws category \"laek\"; did you mean \"lake\"?"},
        {"a misspelt category among the values",
         R"({"input": "a_road.geojson", "category_field": "FeatDesc", "categories": {"A Road": "road_primry"},
   "section": "ground", "levels": [10, 12]})",
         "a_road", "no design table draws category \"road_primry\"; did you mean \"road_primary\"?"},
        {"a point category for areas and lines",
         R"({"input": "water_with_hole.geojson", "category": "place_town", "section": "ground", "levels": [10, 12]})",
         "place_town", "as an area or a line (the tables draw it as a point)"},
        {"an area category for labels",
         R"({"input": "places.geojson", "category": "lake", "section": "points", "levels": [2, 8], "labels": {"jpn": "name"}})",
         "places", "as a point (the tables draw it as an area or a line)"},
        {"labels in a language no table has",
         std::string(kRoad) + R"(,
  {"input": "places.geojson", "category": "place_town", "section": "points", "levels": [2, 8],
   "labels": {"eng": "name"}})",
         "places", "label language \"eng\" is in no design table (they have jpn)", true},
        {"a language no table has, in the list only", kRoad, "\"languages\"",
         "label language \"eng\" is in no design table (they have jpn)", true},
        {"a filter on a column the input lacks",
         std::string(kRoad) + R"(,
  {"input": "a_road.geojson", "where": "roadnam = 'WILDNER TOP'", "category": "road_primary", "section": "ground",
   "levels": [10, 12]})",
         "roadnam", "the filter names \"roadnam\", which is no column of its input (columns: FeatCode, FeatDesc, fid, "
                    "roadname, roadnumber)"},
    };
    for (const auto& test : cases) {
        std::string text = tilerRecipe(test.layers);
        // Replaces the first `["jpn"]` (7 characters with brackets and quotes) by `["jpn",
        // "eng"]`. Parse then accepts "eng" labels, and the refusal has to come from the design
        // check, which finds no table with that language.
        if (test.english) text.replace(text.find("[\"jpn\"]"), 7, "[\"jpn\", \"eng\"]");
        // A fresh scratch directory per case, so a store left by one case cannot make the
        // existence checks of another pass.
        ScratchDirectory scratch;
        ProgressBar quiet(false);
        // The third argument is the folder that relative inputs such as "a_road.geojson" are
        // resolved against.
        Tiler tiler(Recipe::parse(text, scratch.file("recipe.json"), tilerFixture("")), quiet);
        const std::string store = scratch.file("tiles.sqlite");
        try {
            // run must throw RecipeError. Any other exception escapes the loop and fails the test.
            tiler.run(store);
            ADD_FAILURE() << test.what << ": accepted";
        } catch (const RecipeError& error) {
            EXPECT_EQ(error.line(), lineOf(text, test.marker)) << test.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(test.reason), std::string::npos) << test.what << ": " << error.what();
        }
        // No tile may have been cut, which shows the check ran before any input was tiled.
        EXPECT_TRUE(tiler.tiles().empty()) << test.what << ": cut before the check";
        EXPECT_FALSE(exists(store)) << test.what;
        // The detail folder derived from the store path must not exist either: refusal leaves the
        // disk untouched.
        EXPECT_FALSE(exists(Tiler::detailFolder(store))) << test.what;
    }
}

TEST(RecipeCheckTest, ErrorsNameTheLayer) {
    const std::string text = tilerRecipe(R"({"input": "a_road.geojson", "category": "road_primray", "section": "ground",
   "levels": [10, 12]})");
    ProgressBar quiet(false);
    ScratchDirectory scratch;
    Tiler tiler(Recipe::parse(text, scratch.file("recipe.json"), tilerFixture("")), quiet);
    try {
        tiler.run(scratch.file("tiles.sqlite"));
        FAIL() << "accepted";
    } catch (const RecipeError& error) {
        // The recipe path is a full path inside the scratch directory, so only its ending
        // "recipe.json:" followed by the reported line is matched, then the layer's input name.
        EXPECT_NE(std::string(error.what()).find("recipe.json:" + std::to_string(error.line()) + ": layer a_road.geojson: "),
                  std::string::npos)
            << error.what();
    }
}

// The tags that GDAL packs into "other_tags" filter like the keys it makes
// columns of (quoted names with a colon too) and let the same features pass
// as the packed text does.
TEST(RecipeCheckTest, OpenStreetMapTagsFilterLikeColumns) {
    // layer is the source layer that GDAL's OSM reading yields (points, lines, multipolygons).
    // byTag filters on a tag as if it were a column, and byPackedText matches the same tag inside
    // the packed other_tags text.
    struct Case {
        const char* layer;
        const char* byTag;
        const char* byPackedText;
    };
    const Case cases[] = {
        {"points", "amenity = 'cafe'", "other_tags LIKE '%\"amenity\"=>\"cafe\"%'"},
        {"points", "shop IS NOT NULL AND name IS NOT NULL", "other_tags LIKE '%\"shop\"=>%' AND name IS NOT NULL"},
        {"multipolygons", "\"building:levels\" IS NOT NULL", "other_tags LIKE '%\"building:levels\"=>%'"},
        {"lines", "indoor IN ('room', 'corridor')",
         "other_tags LIKE '%\"indoor\"=>\"room\"%' OR other_tags LIKE '%\"indoor\"=>\"corridor\"%'"},
    };
    const auto featuresOf = [](const std::string& layer, std::string where) {
        // Escapes every double quote so the filter can sit inside a JSON string. The search
        // resumes at at + 2 to step over the inserted backslash and the quote itself, e.g.
        // `"building:levels"` becomes `\"building:levels\"`.
        for (size_t at = where.find('"'); at != std::string::npos; at = where.find('"', at + 2)) where.insert(at, "\\");
        const TilerTestRun run(tilerRecipe(R"({"input": "indoor_building.osm", "layer": ")" + layer + R"(", "where": ")" +
                                           where + R"(", "section": "points", "category": "poi",
   "labels": {"jpn": "name"}, "levels": [16, 16]})"));
        // The recipe holds one layer, so the first layer's stats give the number of features the
        // filter let through.
        return run.tiler().stats().layers.at(0).features;
    };
    for (const auto& test : cases) {
        const int64_t byTag = featuresOf(test.layer, test.byTag);
        // A positive count keeps the equality below from passing as zero equals zero.
        EXPECT_GT(byTag, 0) << test.byTag;
        EXPECT_EQ(byTag, featuresOf(test.layer, test.byPackedText)) << test.byTag;
    }
}

// The recipes the kit ships write only what the design tables draw, so that
// a change of the tables that drops a category they use is caught here.
TEST(RecipeCheckTest, ShippedRecipesUseOnlyWhatTheDesignTablesDraw) {
    for (const char* name : {"demo.json", "osm.json"}) {
        // Each shipped recipe is loaded from the source tree and checked against the catalog in
        // its own design directory, without running the tiler.
        const Recipe recipe = Recipe::load(std::string(TOLKMAPS_SOURCE_DIR) + "/data/recipes/" + name);
        EXPECT_NO_THROW(RecipeCheck::checkDesigns(recipe, DesignCatalog::read(recipe.designDirectory))) << name;
    }
}
