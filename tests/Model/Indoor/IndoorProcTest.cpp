/*
 * Feeds IndoorProc with indoor tiles that IndoorDetailFixture encodes and K7DataCtg decodes, and
 * checks what analyzeIndoorInfo makes of them: the buildings focused under a point, their floors
 * and names, per-tile floor indexes, listing by floor, and clear. The static floor helpers
 * (nearest layer, layer existence, floor list) are tested on hand-built BuildingInfo values
 * instead. decoded keeps each tile owned by the fixture until the test ends, so the pointers
 * handed to analyzeIndoorInfo stay valid.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IndoorDetailFixture.h"
#include "IndoorProc.h"
#include "K7DataCtg.h"

namespace {

using qiv::BuildingInfo;
using qiv::FloorInfo;
using qiv::IndoorProc;
using qiv::PointLF;

// Centre and side of the test buildings; the fiveFloors building's box reaches kSide / 2 either
// way from the centre, as the area checks below expect.
const PointLF kCentre(1000000.0, 2000000.0);
const double kSide = 8000.0;

// Makes one FloorInfo per value, with order number 0 and no name, because the static helpers
// tested here look at the floor values.
BuildingInfo withFloors(uint64_t id, std::vector<int> values) {
    BuildingInfo building;
    building.id = id;
    for (int value : values) building.floors.push_back({value, 0, ""});
    return building;
}

// Indoor tiles decoded from their encoded files, as the kit reads them.
class IndoorProcTest : public ::testing::Test {
protected:
    // Encodes the fixture and decodes the bytes with setBinaryBounded; a failed decode fails the
    // test but still returns the tile.
    K7DataGroup* decoded(const IndoorDetailFixture& fixture) {
        const std::string bytes = fixture.bytes();
        auto tile = std::make_unique<K7DataCtg>();
        EXPECT_TRUE(tile->setBinaryBounded(bytes.data(), bytes.size()));
        m_tiles.push_back(std::move(tile));
        return m_tiles.back().get();
    }

    // Owns every decoded tile for the whole test.
    std::vector<std::unique_ptr<K7DataCtg>> m_tiles;
    IndoorProc m_indoor;
};

TEST_F(IndoorProcTest, ReadsBuildingsFloorsAndTheirNamesFromATile) {
    IndoorDetailFixture fixture("0123");
    fixture.add(IndoorDetailFixture::fiveFloors(7, kCentre, kSide));
    m_indoor.analyzeIndoorInfo({{"0123", decoded(fixture)}});

    const std::vector<BuildingInfo> focused = m_indoor.getFocusedBuilding(kCentre);
    ASSERT_EQ(focused.size(), 1u);
    const BuildingInfo& building = focused.front();
    EXPECT_EQ(building.id, 7u);
    EXPECT_EQ(building.name, "Post Office");
    EXPECT_EQ(building.defaultFloor, 10);
    EXPECT_TRUE(building.focused);
    EXPECT_FALSE(building.noUpperFloor);
    const std::vector<FloorInfo> floors = {
        {-10, 1, "B1"}, {10, 2, "Ground"}, {20, 3, "Second"}, {30, 4, "Third"}, {40, 5, "Fourth"}};
    // Floors come back listed from B1 upwards, each with its order number and name from the tile.
    EXPECT_EQ(building.floors, floors);
    EXPECT_EQ(building.area[0], PointLF(kCentre.x - kSide / 2, kCentre.y - kSide / 2));
    EXPECT_EQ(building.area[1], PointLF(kCentre.x + kSide / 2, kCentre.y + kSide / 2));
    // getIndex gives the zero-based position of a floor value in a tile's floor list (-10 is
    // first, 40 is fifth) and -1 for a value or tile that isn't there.
    EXPECT_EQ(m_indoor.getIndex("0123", -10), 0);
    EXPECT_EQ(m_indoor.getIndex("0123", 40), 4);
    EXPECT_EQ(m_indoor.getIndex("0123", 50), -1) << "no such layer";
    EXPECT_EQ(m_indoor.getIndex("0122", 10), -1) << "unknown tile";
}

TEST_F(IndoorProcTest, FocusesBuildingsWithFloorsUnderThePointOnceOverTiles) {
    // Building 3 covers twice the area but has no floors, and building 7 appears in both tiles.
    IndoorDetailFixture first("0123");
    first.add(IndoorDetailFixture::withoutFloors(3, kCentre, kSide * 2))
        .add(IndoorDetailFixture::fiveFloors(7, kCentre, kSide));
    IndoorDetailFixture second("0130");
    second.add(IndoorDetailFixture::fiveFloors(7, kCentre, kSide));
    m_indoor.analyzeIndoorInfo({{"0123", decoded(first)}, {"0130", decoded(second)}});

    const std::vector<BuildingInfo> focused = m_indoor.getFocusedBuilding(kCentre);
    ASSERT_EQ(focused.size(), 1u) << "the building without floors is not focused, the other reported once";
    EXPECT_EQ(focused.front().id, 7u);
    // The box is inclusive; a point just outside it focuses nothing.
    EXPECT_EQ(m_indoor.getFocusedBuilding(PointLF(kCentre.x + kSide / 2, kCentre.y)).size(), 1u);
    EXPECT_TRUE(m_indoor.getFocusedBuilding(PointLF(kCentre.x + kSide / 2 + 1, kCentre.y)).empty());

    std::vector<BuildingInfo> having;
    // Appends the buildings that have floor 20 and skips any building already in the list, so the
    // second call adds nothing.
    m_indoor.getBuilding(20, having);
    ASSERT_EQ(having.size(), 1u);
    m_indoor.getBuilding(20, having);
    EXPECT_EQ(having.size(), 1u) << "a building already listed is not added again";

    // Drops everything analyzeIndoorInfo read, so the same point focuses nothing afterwards.
    m_indoor.clear();
    EXPECT_TRUE(m_indoor.getFocusedBuilding(kCentre).empty());
}

TEST(IndoorProcFloorsTest, AMissingFloorMovesToTheNearerEndOfTheRange) {
    const std::vector<BuildingInfo> buildings = {withFloors(1, {10, 20}), withFloors(2, {10, 20, 30})};
    const struct {
        int requested;
        int expected;
    } cases[] = {{40, 30}, {-30, 10}, {20, 10}, {25, 30}, {100000, 30}};
    // Each expected value is the nearer end of the combined range 10..30: 40 and 100000 give 30,
    // -30 gives 10, 25 gives 30, and 20, equally far from both ends, gives 10.
    for (const auto& c : cases) {
        EXPECT_EQ(IndoorProc::getNearestLayer(c.requested, buildings), c.expected) << c.requested;
    }
    // With no floors at all there is no range, and the request comes back unchanged.
    EXPECT_EQ(IndoorProc::getNearestLayer(40, {withFloors(3, {})}), 40) << "no floors: nothing to move to";
    // 30 is found although only building 2 has it.
    EXPECT_TRUE(IndoorProc::existLayer(30, buildings));
    EXPECT_FALSE(IndoorProc::existLayer(40, buildings));
}

TEST(IndoorProcFloorsTest, TheFloorListOrdersFloorsStrictlyUpwards) {
    BuildingInfo building;
    building.floors = {{-10, 0, ""}, {10, 0, ""}, {20, 5, ""}};
    std::map<int, int> list;
    // The map is keyed by floor value, and the expected numbers rise strictly with the value even
    // where the order numbers 0 and 0 tie.
    IndoorProc::createFloorList({building}, list);
    EXPECT_EQ(list, (std::map<int, int>{{-10, 0}, {10, 10}, {20, 15}}));

    // Of two buildings the smaller order number of a shared floor counts
    // (0 for 10), and a higher floor with a low number still rises.
    BuildingInfo other;
    // Floor 30 carries order 1, below floor 20's 15, yet its expected number is 21.
    other.floors = {{10, 3, ""}, {30, 1, ""}};
    list.clear();
    IndoorProc::createFloorList({building, other}, list);
    EXPECT_EQ(list, (std::map<int, int>{{-10, 0}, {10, 10}, {20, 15}, {30, 21}}));
}

TEST_F(IndoorProcTest, MalformedTilesGiveNoBuildings) {
    // An empty group, a group whose only content is an empty group, and a null pointer each yield
    // no building and no index.
    K7DataCtg empty;
    auto headerOnly = std::make_unique<K7DataCtg>();
    headerOnly->addContents(new K7DataCtg());
    m_indoor.analyzeIndoorInfo({{"0", &empty}, {"1", headerOnly.get()}, {"2", nullptr}});
    EXPECT_TRUE(m_indoor.getFocusedBuilding(kCentre).empty());
    EXPECT_EQ(m_indoor.getIndex("0", 10), -1);
}

}  // namespace
