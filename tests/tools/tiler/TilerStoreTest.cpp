// What a run puts into the tile store besides the tiles: the background map,
// the design sets, the versions and the service id; the same input gives the
// same bytes; a failed run leaves the old store as it was; the attribution
// of each source is stored with where its data lies.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sqlite3.h>

#include <picojson.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "K7DataGroup.h"
#include "K7DataText.h"
#include "SourceLayer.h"
#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

namespace {

// Two layers shared by most tests: a lake on ground levels 10 to 13, and town labels on levels 2
// to 8 whose "scalerank" plus an offset of 1 can move each label's first level later.
const char* const kLakeAndPlaces = R"(
  {"input": "water_with_hole.geojson", "category": "lake", "section": "ground", "levels": [10, 13]},
  {"input": "places.geojson", "section": "points", "category": "place_town", "levels": [2, 8],
   "labels": {"jpn": "name"}, "rank": "scalerank", "rank_level_offset": 1}
)";

// Null for records that are not groups; the helpers below chain it and rely on the tile layout
// being right.
K7DataGroup* group(K7DataBase* record) { return dynamic_cast<K7DataGroup*>(record); }

// Follows the tile layout: the tile's first child is the header group, and its first "qak" record
// holds the key.
std::string quadKeyOf(K7DataBase* tile) {
    return dynamic_cast<K7DataText*>(group(group(tile)->getContents()[0])->getContents("qak")[0])->getContents();
}

// readdir also lists "." and "..", but both appear in every snapshot, so comparisons of two
// snapshots are unaffected; a folder that cannot be opened gives an empty set.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

}  // namespace

TEST(TilerStoreTest, BackgroundMapHoldsTheTilesOfItsLevelsAsTheStoreHasThem) {
    // tilerRecipe already sets background_levels to [2, 3]; the coverage entry makes every tile of
    // those levels exist even where no layer has data.
    TilerTestRun run(tilerRecipe(kLakeAndPlaces, R"("coverage": [{"levels": [2, 3]}],)"));
    const std::string background = run.store().backgroundMap();
    K7DataCtg decoded;
    ASSERT_TRUE(decoded.setBinaryBounded(background.data(), background.size()));
    std::set<std::string> keys;
    for (auto* tile : decoded.getContents()) {
        const std::string key = quadKeyOf(tile);
        // A quad key has one character per level, so keys of 2 or 3 characters are the two
        // background levels.
        EXPECT_TRUE(key.size() == 2 || key.size() == 3) << key;
        const std::string bytes(tile->getBinary(), tile->getSizeAll());
        // value_or("") makes a tile missing from the store compare unequal to its non-empty bytes
        // in the background map.
        EXPECT_EQ(run.store().tile(key).value_or(""), bytes) << key;
        keys.insert(key);
    }
    // Level 2 has 4^2 = 16 tiles and level 3 has 4^3 = 64.
    EXPECT_EQ(keys.size(), 16u + 64u) << "coverage makes every tile of levels 2 and 3";
}

TEST(TilerStoreTest, GlobalDataVersionsAndServiceIdAreWritten) {
    TilerTestRun run(tilerRecipe(kLakeAndPlaces));
    EXPECT_EQ(run.store().serviceId(), "test");
    // Only the length of each version is checked here.
    EXPECT_EQ(run.store().globalVersion().size(), 16u);
    EXPECT_EQ(run.store().localVersion().size(), 16u);
    const std::string global = run.store().globalData();
    K7DataCtg decoded;
    ASSERT_TRUE(decoded.setBinaryBounded(global.data(), global.size()));
    std::set<std::string> sets;
    for (auto* set : decoded.getContents()) {
        // The first child of each design set is its header group, whose "dfn" text names the set.
        auto* header = group(group(set)->getContents()[0]);
        sets.insert(dynamic_cast<K7DataText*>(header->getContents("dfn")[0])->getContents());
    }
    EXPECT_EQ(sets, (std::set<std::string>{"day", "night"}));
}

TEST(TilerStoreTest, SameInputGivesTheSameStoreBytes) {
    TilerTestRun first(tilerRecipe(kLakeAndPlaces));
    TilerTestRun second(tilerRecipe(kLakeAndPlaces));
    // The two runs write into separate scratch folders, so equal versions and equal file bytes
    // show that nothing in the output depends on the run itself.
    EXPECT_EQ(first.store().localVersion(), second.store().localVersion());
    const std::string bytes = TilerTestRun::fileBytes(first.storePath());
    ASSERT_FALSE(bytes.empty());
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch is reported without printing both binary
    // files.
    EXPECT_TRUE(bytes == TilerTestRun::fileBytes(second.storePath()));
}

TEST(TilerStoreTest, FailedRunLeavesTheOldStoreAsItWas) {
    TilerTestRun old(tilerRecipe(kLakeAndPlaces));
    const std::string before = TilerTestRun::fileBytes(old.storePath());
    // The store's folder is everything before the last '/' of its path; the failing runs below use
    // the same folder.
    const std::string folder = old.storePath().substr(0, old.storePath().rfind('/'));
    const std::set<std::string> filesBefore = filesIn(folder);
    // One failure comes before any tile exists (a missing input), the other only after the tiles
    // are written (a design folder that does not exist).
    struct Failure {
        const char* what;
        std::string recipe;
    } failures[] = {
        {"unreadable input", tilerRecipe(R"({"input": "missing.shp", "category": "lake", "section": "ground",
                                             "levels": [10, 13]})")},
        {"design tables missing after the tiles are written",
         "{\"service_id\": \"test\", \"languages\": [\"jpn\"], \"designs\": \"/nonexistent\", " + kTestAttributions +
             "\"layers\": [" + fromTestSource(kLakeAndPlaces) + "]}"},
    };
    for (const auto& failure : failures) {
        ProgressBar quiet(false);
        Tiler tiler(Recipe::parse(failure.recipe, folder + "/recipe.json", tilerFixture("")), quiet);
        // Each failed run must throw, leave the store file byte for byte as it was, and leave the
        // folder's file list unchanged.
        EXPECT_THROW(tiler.run(old.storePath()), std::runtime_error) << failure.what;
        EXPECT_TRUE(TilerTestRun::fileBytes(old.storePath()) == before) << failure.what;
        EXPECT_EQ(filesIn(folder), filesBefore) << failure.what << ": no file may stay behind";
    }
}

TEST(TilerStoreTest, RankDelaysALabelsFirstLevel) {
    TilerTestRun run(tilerRecipe(kLakeAndPlaces));
    std::map<std::string, int> firstLevel;
    for (auto& tile : run.decodedTiles()) {
        // Body is the tile's second child and section 3 of the body holds the points; each label's
        // first "ctg" group holds its texts.
        auto* points = group(group(tile.second->getContents()[1])->getContents()[3]);
        for (auto* category : points->getContents("mag")) {
            for (auto* label : group(group(category)->getContents("ctg")[0])->getContents()) {
                auto* texts = group(group(label)->getContents("ctg")[0]);
                const std::string name = dynamic_cast<K7DataText*>(texts->getContents()[0])->getContents();
                // The key length is the tile's level.
                const int level = static_cast<int>(tile.first.size());
                // Keeps the lowest level at which each name appears in any tile.
                if (!firstLevel.count(name) || level < firstLevel[name]) firstLevel[name] = level;
            }
        }
    }
    // Ranks 0, 6 and 8 with an offset of 1 in a layer of levels 2 to 8:
    // Tokyo from the layer's first level, Karlsruhe (from 9) not at all.
    EXPECT_EQ(firstLevel, (std::map<std::string, int>{{"Tokyo", 2}, {"Oakland", 7}}));
}

// Built by hand instead of with tilerRecipe so that there are three attributions, one of them
// ("unused") named by no layer.
TEST(TilerStoreTest, EachAttributionIsStoredWithTheLevelsAndBoundsOfItsData) {
    const std::string recipe =
        std::string("{\"service_id\": \"test\", \"languages\": [\"jpn\"], \"designs\": \"") + TOLKMAPS_SOURCE_DIR +
        "/data/designs\",\n\"attributions\": {\"os\": \"Contains OS data\", \"ne\": \"Made with Natural Earth\",\n"
        "\"unused\": \"Nothing of it is used\"},\n\"layers\": [\n"
        "{\"source\": \"os\", \"input\": \"water_with_hole.geojson\", \"category\": \"lake\", \"section\": \"ground\",\n"
        " \"levels\": [10, 13]},\n"
        "{\"source\": \"ne\", \"input\": \"places.geojson\", \"section\": \"points\", \"category\": \"place_town\",\n"
        " \"levels\": [2, 8], \"labels\": {\"jpn\": \"name\"}}]}\n";
    TilerTestRun run(recipe);
    sqlite3* db = nullptr;
    // The meta table is read directly through SQLite, read-only, rather than through the store
    // class.
    ASSERT_EQ(sqlite3_open_v2(run.storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'attribution'", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Read as a blob with an explicit length, so the value need not end in a null byte.
    const std::string json(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);

    picojson::value parsed;
    // picojson::parse returns an empty error string on success.
    ASSERT_TRUE(picojson::parse(parsed, json).empty()) << json;
    std::map<std::string, picojson::object> byText;
    for (const auto& entry : parsed.get<picojson::array>()) {
        const auto& object = entry.get<picojson::object>();
        byText[object.at("text").get<std::string>()] = object;
    }
    ASSERT_EQ(byText.size(), 2u) << "a source without data in the store is not named: " << json;
    EXPECT_EQ(byText["Contains OS data"]["levels"].serialize(), "[10,13]");
    EXPECT_EQ(byText["Made with Natural Earth"]["levels"].serialize(), "[2,8]");
    // The lake lies in North Devon, about 4 degrees west and 51 north.
    const auto& lake = byText["Contains OS data"]["bounds"].get<picojson::array>();
    ASSERT_EQ(lake.size(), 1u);
    const auto& box = lake[0].get<picojson::array>();
    // Each box is [west, south, east, north] in degrees: the first two are checked against the
    // lake's place, the last two must be greater than them.
    EXPECT_NEAR(box[0].get<double>(), -4.0, 0.1);
    EXPECT_NEAR(box[1].get<double>(), 51.2, 0.1);
    EXPECT_LT(box[0].get<double>(), box[2].get<double>());
    EXPECT_LT(box[1].get<double>(), box[3].get<double>());
}
