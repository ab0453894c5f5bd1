// The tiler's indoor output: a small OpenStreetMap fixture (a hall with
// three floors and a basement, rooms and a corridor with level tags, a
// mezzanine room and cafe, a bookshop without a level, a building made of a
// relation beside a way of the same id, an underground car park, buildings
// without usable levels and a cafe outside every building) through the
// tiler, its detail files read back with the kit's bounded decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FloorNumbering.h"
#include "IndoorBuilder.h"
#include "K7DataCtg.h"
#include "K7DataLine.h"
#include "K7DataNumber.h"
#include "K7DataText.h"
#include "K7DataTile.h"
#include "ProgressBar.h"
#include "Recipe.h"
#include "ScratchDirectory.h"
#include "SourceLayer.h"
#include "TileGrid.h"
#include "Tiler.h"
#include "TilerTestRun.h"
#include "WorldProjection.h"

using namespace tolkmaps::tiler;

namespace {

constexpr uint64_t kHall = 100;
// The building made from a relation shares the number 7 with a way. The offset keeps the two ids
// apart, and both are expected in the output.
constexpr uint64_t kRelationBuilding = 7 + IndoorBuilder::RELATION_ID_OFFSET;
constexpr uint64_t kWayBuilding = 7;
constexpr uint64_t kCarPark = 150;

// The building layer always reads indoor_building.osm, while the three indoor sources read
// fixture. Passing a missing file therefore makes only the indoor input fail. Points are taken
// only when they have a name.
std::string indoorRecipe(const std::string& fixture = "indoor_building.osm") {
    const std::string input = "\"source\": \"test\", \"input\": \"" + fixture + "\"";
    return tilerRecipe(R"({"input": "indoor_building.osm", "layer": "multipolygons", "where": "building IS NOT NULL",
                           "section": "ground", "category": "building", "levels": [15, 17]})",
                       "\"indoor\": [{" + input + ", \"layer\": \"multipolygons\"},\n{" + input +
                           ", \"layer\": \"lines\"},\n{" + input +
                           ", \"layer\": \"points\", \"where\": \"name IS NOT NULL\"}],\n");
}

// One decoded detail file, by what it says.
struct Building {
    // The id, read from the sno record.
    uint64_t id = 0;
    std::vector<int> floors;
    // The orders, one per floor, read from the dnm list.
    std::vector<int> orders;
    // These are in the units of WorldProjection::x and WorldProjection::y, not degrees, because
    // the tests compare them with those values.
    std::vector<double> box;  // west, south, east, north
    int defaultFloor = 0;
    std::string name;
};
struct Entry {
    int floor = 0;
    std::string floorName;
    uint64_t building = 0;
    // The first child text of each design group.
    std::vector<std::string> designs;  // the floor plan's groups, in order
    std::vector<std::string> labels;   // "design:text"
};
struct Detail {
    std::string quadKey;
    // Each layer has its own section after the header, in this order.
    std::vector<int> layers;
    std::vector<Building> buildings;
    std::vector<Entry> entries;
};

// Returns null for a null record or one whose type is not ctg.
K7DataGroup* group(K7DataBase* record) {
    return record && record->getType() == "ctg" ? static_cast<K7DataGroup*>(record) : nullptr;
}

// The tag is checked with a non-fatal EXPECT, and the cast happens whatever the result.
template <typename Value>
Value number(K7DataBase* record, const char* tag) {
    EXPECT_EQ(record->getType(), tag);
    return static_cast<K7DataNumber<Value>*>(record)->getContents();
}

std::string text(K7DataBase* record, const char* tag) {
    EXPECT_EQ(record->getType(), tag);
    return static_cast<K7DataText*>(record)->getContents();
}

std::vector<int> floorList(K7DataGroup* list, const char* tag) {
    std::vector<int> values;
    for (K7DataBase* record : list->getContents()) values.push_back(number<int16_t>(record, tag));
    return values;
}

// The children come in a fixed order: the floor list, the order list, the id, a two-point corner
// line, the default floor, and then an optional name.
Building readBuilding(K7DataGroup* record) {
    const auto& children = record->getContents();
    Building building;
    building.floors = floorList(group(children.at(0)), "dly");
    building.orders = floorList(group(children.at(1)), "dnm");
    building.id = number<uint64_t>(children.at(2), "sno");
    EXPECT_EQ(children.at(3)->getType(), "dp4");
    const GeoDataLine& corners = static_cast<K7DataLine<uint32_t>*>(children.at(3))->getContents();
    EXPECT_EQ(corners.getPtNum(), 2u);
    // The box stays empty unless the line has exactly two points, so the size assertion in the
    // tests then fails.
    if (corners.getPtNum() == 2) building.box = {corners.x(0), corners.y(0), corners.x(1), corners.y(1)};
    building.defaultFloor = number<int16_t>(children.at(4), "dly");
    if (children.size() > 5) building.name = text(children.at(5), "dtn");
    return building;
}

// There are three children. The first is an info group holding the floor name and the building id.
// The second is the design groups. The third is the category groups, each a name followed by
// labels whose sat fields become category:text.
Entry readEntry(int floor, K7DataGroup* record) {
    const auto& children = record->getContents();
    EXPECT_EQ(children.size(), 3u);
    Entry entry;
    entry.floor = floor;
    const auto& info = group(children.at(0))->getContents();
    entry.floorName = text(info.at(0), "dtn");
    entry.building = number<uint64_t>(info.at(1), "sno");
    for (K7DataBase* design : group(children.at(1))->getContents())
        entry.designs.push_back(text(static_cast<K7DataGroup*>(design)->getContents().at(0), "dcn"));
    for (K7DataBase* category : group(children.at(2))->getContents()) {
        const auto& parts = static_cast<K7DataGroup*>(category)->getContents();
        for (K7DataBase* label : group(parts.at(1))->getContents()) {
            for (K7DataBase* field : group(label)->getContents()) {
                if (field->getType() == "sat") entry.labels.push_back(text(parts.at(0), "dcn") + ":" + text(field, "sat"));
            }
        }
    }
    return entry;
}

// Section 0 is the header, holding the layer list and the buildings. Section i holds the entries
// for layer i-1, which is why there must be one more section than there are layers.
Detail readDetail(K7DataCtg& tile) {
    Detail detail;
    detail.quadKey = K7DataTile::quadKey(&tile);
    K7DataGroup* root = K7DataTile::body(&tile);
    const auto& sections = root->getContents();
    K7DataGroup* header = group(sections.at(0));
    detail.layers = floorList(group(header->getContents().at(0)), "dly");
    for (K7DataBase* building : group(header->getContents().at(1))->getContents())
        detail.buildings.push_back(readBuilding(group(building)));
    EXPECT_EQ(sections.size(), detail.layers.size() + 1);
    for (size_t layer = 1; layer < sections.size(); ++layer) {
        for (K7DataBase* entry : group(sections[layer])->getContents())
            detail.entries.push_back(readEntry(detail.layers.at(layer - 1), group(entry)));
    }
    return detail;
}

// Every file of the folder, decoded with its length; a file that does not
// decode fails the test.
std::map<std::string, Detail> readDetails(const std::string& folder) {
    // The map is keyed by the file name without its extension, which must equal the quad key
    // stored inside the file.
    std::map<std::string, Detail> details;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = TilerTestRun::fileBytes(file.path().string());
        K7DataCtg tile;
        EXPECT_TRUE(tile.setBinaryBounded(bytes.data(), bytes.size())) << file.path();
        const std::string key = file.path().stem().string();
        details[key] = readDetail(tile);
        EXPECT_EQ(details[key].quadKey, key);
    }
    return details;
}

// The detail tiles that a box in degrees touches.
std::set<std::string> tilesOf(double west, double south, double east, double north) {
    std::set<std::string> keys;
    for (double lon : {west, east}) {
        for (double lat : {south, north})
            keys.insert(TileGrid::keyAt(IndoorBuilder::DETAIL_LEVEL, WorldProjection::x(lon), WorldProjection::y(lat)));
    }
    return keys;
}

// Runs the tiler once for the whole suite and decodes its detail folder. Both are kept as raw
// pointers from SetUpTestSuite until TearDownTestSuite deletes them.
class IndoorOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_run = new TilerTestRun(indoorRecipe());
        s_details = new std::map<std::string, Detail>(readDetails(Tiler::detailFolder(s_run->storePath())));
    }
    static void TearDownTestSuite() {
        delete s_details;
        delete s_run;
    }

    // Collects the entries of one building from all the tiles.
    static std::vector<Entry> entriesOf(uint64_t building) {
        std::vector<Entry> entries;
        for (const auto& detail : *s_details) {
            for (const auto& entry : detail.second.entries) {
                if (entry.building == building) entries.push_back(entry);
            }
        }
        return entries;
    }

    static TilerTestRun* s_run;
    static std::map<std::string, Detail>* s_details;
};

TilerTestRun* IndoorOutputTest::s_run = nullptr;
std::map<std::string, Detail>* IndoorOutputTest::s_details = nullptr;

// The expected files are the tiles touched by the hall's box plus those of three small boxes
// further east. A file is written only where a building with floors lies.
TEST_F(IndoorOutputTest, OneFilePerDetailTileThatABuildingWithFloorsTouches) {
    std::set<std::string> expected = tilesOf(10.0000, 50.0000, 10.0006, 50.0003);
    ASSERT_GE(expected.size(), 2u) << "the hall lies across a tile edge";
    for (double west : {10.0020, 10.0030, 10.0060}) {
        const auto more = tilesOf(west, 50.0000, west + 0.0002, 50.0002);
        expected.insert(more.begin(), more.end());
    }
    std::set<std::string> written;
    for (const auto& detail : *s_details) written.insert(detail.first);
    EXPECT_EQ(written, expected);

    std::set<uint64_t> ids;
    for (const auto& detail : *s_details) {
        for (const auto& building : detail.second.buildings) ids.insert(building.id);
    }
    EXPECT_EQ(ids, (std::set<uint64_t>{kWayBuilding, kHall, kCarPark, kRelationBuilding}));
    // The tiler's own count of detail files must equal the number of expected tiles.
    EXPECT_EQ(s_run->tiler().stats().detailFiles, static_cast<int64_t>(expected.size()));
}

TEST_F(IndoorOutputTest, BuildingsCarryTheirFloorsOrdersDefaultNameAndWholeBox) {
    const double west = WorldProjection::x(10.0000);
    const double south = WorldProjection::y(50.0000);
    const double east = WorldProjection::x(10.0006);
    const double north = WorldProjection::y(50.0003);
    int hallTiles = 0;
    for (const auto& detail : *s_details) {
        std::vector<int> layers;
        for (const auto& building : detail.second.buildings) {
            layers.insert(layers.end(), building.floors.begin(), building.floors.end());
            EXPECT_TRUE(std::is_sorted(building.floors.begin(), building.floors.end()));
            EXPECT_EQ(building.orders.size(), building.floors.size());
            EXPECT_TRUE(std::is_sorted(building.orders.begin(), building.orders.end()));
            if (building.id == kCarPark) {
                EXPECT_EQ(building.floors, (std::vector<int>{-20, -10}));
                EXPECT_EQ(building.defaultFloor, -10);
            }
            if (building.id != kHall) continue;
            ++hallTiles;
            // The hall's 15 comes from the mezzanine room. The orders rank the floors 1 to 5 from
            // the bottom.
            EXPECT_EQ(building.floors, (std::vector<int>{-10, 10, 15, 20, 30}));
            EXPECT_EQ(building.orders, (std::vector<int>{1, 2, 3, 4, 5}));
            EXPECT_EQ(building.defaultFloor, 10);
            EXPECT_EQ(building.name, "Test Hall");
            ASSERT_EQ(building.box.size(), 4u);
            // A tolerance of one world unit allows for rounding in the stored corners. Every tile
            // carries the hall's whole box, not only the part inside that tile.
            EXPECT_NEAR(building.box[0], west, 1);
            EXPECT_NEAR(building.box[1], south, 1);
            EXPECT_NEAR(building.box[2], east, 1);
            EXPECT_NEAR(building.box[3], north, 1);
        }
        // A file's layers are the sorted union, without repeats, of the floors of the buildings in
        // it.
        std::sort(layers.begin(), layers.end());
        layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
        EXPECT_EQ(detail.second.layers, layers) << detail.first;
    }
    EXPECT_GE(hallTiles, 2);
}

TEST_F(IndoorOutputTest, EveryFloorOfABuildingHasItsNamedPlanInEachTile) {
    for (const auto& detail : *s_details) {
        for (const auto& building : detail.second.buildings) {
            std::vector<int> floors;
            for (const auto& entry : detail.second.entries) {
                if (entry.building != building.id) continue;
                floors.push_back(entry.floor);
                EXPECT_EQ(entry.floorName, FloorNumbering::name(entry.floor));
                ASSERT_FALSE(entry.designs.empty());
                EXPECT_EQ(entry.designs.front(), "indoor_floor");
                EXPECT_EQ(entry.designs.back(), "indoor_wall");
            }
            // In each tile, a building's entries come in the same order as its floor list, one for
            // each floor.
            EXPECT_EQ(floors, building.floors) << detail.first << " " << building.id;
        }
    }
    std::set<std::string> hallNames;
    for (const auto& entry : entriesOf(kHall)) hallNames.insert(entry.floorName);
    EXPECT_EQ(hallNames, (std::set<std::string>{"B1F", "1F", "M2F", "2F", "3F"}));
}

TEST_F(IndoorOutputTest, RoomsCorridorsAndPlacesStandOnTheirFloors) {
    std::map<int, std::set<std::string>> designs;
    std::multiset<std::pair<int, std::string>> labels;
    for (const auto& entry : entriesOf(kHall)) {
        designs[entry.floor].insert(entry.designs.begin(), entry.designs.end());
        for (const auto& label : entry.labels) labels.emplace(entry.floor, label);
    }
    // The basement, ground floor and mezzanine hold rooms, the second floor holds the corridor,
    // and the top floor holds only floor and walls.
    EXPECT_EQ(designs[-10], (std::set<std::string>{"indoor_floor", "indoor_room", "indoor_wall"}));
    EXPECT_EQ(designs[10], (std::set<std::string>{"indoor_floor", "indoor_room", "indoor_wall"}));
    EXPECT_EQ(designs[15], (std::set<std::string>{"indoor_floor", "indoor_room", "indoor_wall"}));
    EXPECT_EQ(designs[20], (std::set<std::string>{"indoor_floor", "indoor_corridor", "indoor_wall"}));
    EXPECT_EQ(designs[30], (std::set<std::string>{"indoor_floor", "indoor_wall"}));
    // Each place once, on its level's floor, or on the ground floor without
    // a level; the cafe outside every building nowhere.
    EXPECT_EQ(labels, (std::multiset<std::pair<int, std::string>>{
                          {10, "indoor_poi:Bookshop"}, {10, "indoor_poi:Lobby"}, {15, "indoor_poi:Mezzanine Cafe"}}));
    // Only the hall has named places, so the other buildings' entries carry no labels.
    for (uint64_t other : {kWayBuilding, kRelationBuilding, kCarPark}) {
        for (const auto& entry : entriesOf(other)) EXPECT_TRUE(entry.labels.empty()) << other;
    }
}

// A successful run must replace the whole detail folder. A run that fails must leave the previous
// files as they were.
TEST(IndoorRerunTest, ARunReplacesEveryDetailFileAndAFailedRunLeavesThemAlone) {
    ScratchDirectory scratch;
    const std::string store = scratch.file("tiles.sqlite");
    const std::string folder = Tiler::detailFolder(store);
    ProgressBar quiet(false);
    auto run = [&](const std::string& recipe) {
        // A new Tiler is built for each run, writing to the same store path.
        Tiler(Recipe::parse(recipe, scratch.file("recipe.json"), tilerFixture("")), quiet).run(store);
    };
    run(indoorRecipe());
    const auto first = readDetails(folder);
    ASSERT_FALSE(first.empty());
    // Plants a file that no run writes, to see whether later runs remove it.
    std::ofstream(folder + "/0123.dat") << "stale";

    // The indoor input is missing, so the run throws and the folder still holds the first files
    // plus the planted one.
    EXPECT_THROW(run(indoorRecipe("missing.osm")), SourceError);
    const auto files = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    EXPECT_EQ(files, static_cast<long>(first.size()) + 1);

    // The successful rerun removes the planted file and writes the same number of files as the
    // first run.
    run(indoorRecipe());
    EXPECT_FALSE(std::filesystem::exists(folder + "/0123.dat"));
    EXPECT_EQ(readDetails(folder).size(), first.size());
    // No entry whose name contains .new- may be left in the scratch folder after the runs.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().string().find(".new-"), std::string::npos) << entry.path();
}

}  // namespace
