// Recipes: a good one reads into layers with resolved paths, regions and
// languages; a bad one is refused with the line that is wrong.

#include <gtest/gtest.h>

#include <string>

#include "Recipe.h"
#include "RecipeError.h"
#include "WorldProjection.h"

using namespace tolkmaps::tiler;

namespace {

// A recipe whose first layer is fine and whose second layer, the text under
// test, starts on line 6.
// A layer of source "ne" unless it names its source itself.
std::string fromNaturalEarth(std::string layer) {
    // If the layer already names a source, or has no "input" to anchor on (as in the "no input"
    // case), it is returned unchanged. Otherwise `"source": "ne", ` goes right before "input" on
    // the same line, so no line numbers shift.
    const size_t input = layer.find("\"input\"");
    if (layer.find("\"source\"") != std::string::npos || input == std::string::npos) return layer;
    return layer.insert(input, "\"source\": \"ne\", ");
}

// A recipe whose first layer is fine and whose second layer, the text under
// test, starts on line 6; every layer's source is "ne" unless `withSource`
// is false.
std::string recipeWithLayer(const std::string& layer, bool withSource = true) {
    return "{\"service_id\": \"test\", \"languages\": [\"jpn\", \"eng\"], \"designs\": \"../designs\",\n"
           "  \"regions\": {\"devon\": [-3.94, 51.18, -3.86, 51.24]}, \"attributions\": {\"ne\": \"Natural Earth\"},\n"
           "  \"layers\": [\n"
           "    {\"source\": \"ne\", \"input\": \"land.shp\", \"category\": \"land\",\n"
           "     \"section\": \"background\", \"levels\": [2, 5]},\n" +
           (withSource ? fromNaturalEarth(layer) : layer) + "\n  ]\n}\n";
}

std::string withAttribution(const std::string& recipe, const std::string& text) {
    std::string changed = recipe;
    return changed.replace(changed.find("\"Natural Earth\""), 15, "\"" + text + "\"");
}

// A second layer that is fine, for cases whose fault comes after it.
const std::string kGoodLayer = "    {\"source\": \"ne\", \"input\": \"b.shp\", \"category\": \"land\", \"section\": \"ground\", \"levels\": [2, 5]}";

// line is the 1-based line the error must name. reason is a substring of the message.
struct BadRecipe {
    const char* what;
    std::string text;
    int line;
    const char* reason;
};

}  // namespace

TEST(RecipeTest, ReadsLayersWithResolvedPathsRegionsAndLanguageOrder) {
    // The third argument is the inputs folder. The relative "land.shp" is joined to it, while the
    // absolute "/data/roads.osm" is kept as given.
    const Recipe recipe = Recipe::parse(recipeWithLayer(R"(    {"input": "/data/roads.osm", "layer": "lines",
     "where": "highway IS NOT NULL", "category_field": "highway", "categories": {"primary": "road_primary"},
     "section": "points", "levels": [12, 18], "labels": {"eng": "name:en"}, "rank": "scalerank",
     "rank_level_offset": 2, "angle": "orient", "text_position": 4, "regions": ["devon"]})"),
                                        "/recipes/demo.json", "/inputs");
    EXPECT_EQ(recipe.serviceId, "test");
    // The designs path is joined to the recipe file's folder as written, without collapsing "..".
    EXPECT_EQ(recipe.designDirectory, "/recipes/../designs");
    EXPECT_EQ(recipe.iconDirectory, "");
    // The background levels come from the background-section land layer's [2, 5].
    EXPECT_EQ(recipe.backgroundMinLevel, 2);
    EXPECT_EQ(recipe.backgroundMaxLevel, 5);
    ASSERT_EQ(recipe.layers.size(), 2u);
    EXPECT_EQ(recipe.layers[0].input, "/inputs/land.shp");
    // A layer's line is the line of its opening brace.
    EXPECT_EQ(recipe.layers[0].line, 4);
    const RecipeLayer& roads = recipe.layers[1];
    EXPECT_EQ(roads.line, 6);
    EXPECT_EQ(roads.input, "/data/roads.osm");
    EXPECT_EQ(roads.sourceLayer, "lines");
    EXPECT_EQ(roads.categoryValues.at("primary"), "road_primary");
    EXPECT_EQ(roads.section, RecipeLayer::POINTS);
    EXPECT_EQ(roads.minLevel, 12);
    EXPECT_EQ(roads.maxLevel, 18);
    // Labels follow the recipe's language order. jpn comes first with an empty column because this
    // layer names none for it, although the layer lists only eng.
    const std::vector<std::pair<std::string, std::string>> labels{{"jpn", ""}, {"eng", "name:en"}};
    EXPECT_EQ(roads.labels, labels);
    EXPECT_EQ(roads.rankLevelOffset, 2);
    EXPECT_EQ(roads.textPosition, 4);
    ASSERT_EQ(roads.regions.size(), 1u);
    // The region's [west, south, east, north] in degrees becomes a box on the world plane through
    // WorldProjection.
    EXPECT_EQ(roads.regions[0], (WorldBox{WorldProjection::x(-3.94), WorldProjection::y(51.18),
                                          WorldProjection::x(-3.86), WorldProjection::y(51.24)}));
}

TEST(RecipeTest, BadRecipeIsRefusedWithTheLineThatIsWrong) {
    const BadRecipe cases[] = {
        {"unknown section", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                            "     \"section\": \"grund\", \"levels\": [2, 5]}"),
         7, "unknown section \"grund\""},
        {"levels the wrong way round", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                                       "     \"section\": \"ground\",\n"
                                                       "     \"levels\": [9, 3]}"),
         8, "first level lies above the last"},
        {"level out of range", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\", \"section\": \"ground\",\n"
                                               "     \"levels\": [2, 25]}"),
         7, "must lie between 1 and 20"},
        {"misspelt key", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\", \"section\": \"ground\",\n"
                                         "     \"levels\": [2, 5],\n"
                                         "     \"simplfy\": 2}"),
         8, "unknown key \"simplfy\""},
        {"language not listed", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"town\", \"section\": \"points\",\n"
                                                "     \"levels\": [2, 5], \"labels\": {\"deu\": \"name\"}}"),
         7, "language \"deu\" is not in \"languages\""},
        {"unknown region", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\", \"section\": \"ground\",\n"
                                           "     \"levels\": [2, 5],\n"
                                           "     \"regions\": [\"devon\", \"cornwall\"]}"),
         8, "unknown region \"cornwall\""},
        {"no input", recipeWithLayer("    {\"source\": \"ne\", \"category\": \"land\", \"section\": \"ground\", \"levels\": [2, 5]}"),
         6, "missing \"input\""},
        {"no source", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\", \"section\": \"ground\", \"levels\": [2, 5]}",
                                      false),
         6, "missing \"source\""},
        {"source without attribution", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                                       "     \"source\": \"osm\", \"section\": \"ground\", \"levels\": [2, 5]}"),
         7, "source \"osm\" has no text in \"attributions\""},
        {"blank attribution", withAttribution(recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                                              "     \"section\": \"ground\", \"levels\": [2, 5]}"),
                                              "  "),
         2, "source \"ne\" needs the attribution text its licence asks for"},
        {"no category", recipeWithLayer("    {\"input\": \"a.shp\", \"section\": \"ground\", \"levels\": [2, 5]}"), 6,
         "needs \"category\""},
        {"text where a number belongs", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                                        "     \"section\": \"ground\", \"levels\": [2, \"5\"]}"),
         7, "must be a number"},
        {"filling tiles with points", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"town\", \"section\": \"points\",\n"
                                                      "     \"levels\": [2, 5], \"fill_tiles\": true}"),
         7, "\"fill_tiles\" is for areas and lines"},
        {"filling tiles within regions", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\", \"section\": \"ground\",\n"
                                                         "     \"levels\": [2, 5], \"regions\": [\"devon\"],\n"
                                                         "     \"fill_tiles\": true}"),
         8, "takes no \"regions\""},
        {"label settings on areas", recipeWithLayer("    {\"input\": \"a.shp\", \"category\": \"land\",\n"
                                                    "     \"section\": \"ground\", \"levels\": [2, 5], \"angle\": \"a\"}"),
         6, "belong to a layer of section \"points\""},
        {"indoor input without attribution", recipeWithLayer(kGoodLayer + "],\n"
                                                              "  \"indoor\": [{\"source\": \"osm\", \"input\": \"a.osm\"}"),
         7, "source \"osm\" has no text in \"attributions\""},
        {"misspelt indoor key", recipeWithLayer(kGoodLayer + "],\n"
                                                 "  \"indoor\": [{\"source\": \"ne\", \"input\": \"a.osm\", \"levles\": 2}"),
         7, "unknown key \"levles\""},
    };
    for (const auto& bad : cases) {
        try {
            // No inputs folder is passed here, since these cases fail before any input path
            // matters.
            Recipe::parse(bad.text, "demo.json");
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const RecipeError& error) {
            EXPECT_EQ(error.line(), bad.line) << bad.what << ": " << error.what();
            // The message must start its location as "demo.json:<line>: ", naming the recipe path
            // given to parse.
            EXPECT_NE(std::string(error.what()).find("demo.json:" + std::to_string(bad.line) + ": "),
                      std::string::npos)
                << bad.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.reason), std::string::npos) << bad.what << ": " << error.what();
        }
    }
}

TEST(RecipeTest, TextThatIsNotJsonNamesTheLineOfTheSyntaxError) {
    try {
        Recipe::parse("{\"service_id\": \"test\",\n\"languages\": [\"jpn\"]\n\"layers\": []}\n", "demo.json");
        FAIL() << "accepted";
    } catch (const RecipeError& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(RecipeTest, MissingRecipeFileIsRefused) {
    // A recipe file that cannot be read throws RecipeError, the same type as a bad recipe.
    EXPECT_THROW(Recipe::load("/nonexistent/demo.json"), RecipeError);
}
