/*
 * Tests for IndoorDataController over a tile that IndoorDetailFixture builds with two buildings
 * sharing one centre: one without floors, 16000 across, and one with five floors, 8000 across.
 * parseScopeIndoorData picks a layer of the tile, after which extractBackground and
 * extractPointData fill vectors of groups; designNames reduces those groups to their "dcn" names
 * for comparison. getRankLevel is checked on its own for each layer and for a null tile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IndoorDataController.h"
#include "IndoorDetailFixture.h"
#include "K7DataCtg.h"
#include "TileRecords.h"

namespace {

using qiv::BoundingBox4;
using qiv::IndoorDataController;
using qiv::PointLF;
using qiv::TileRecords;

const PointLF kCentre(1000000.0, 2000000.0);

// The design names of the groups in `groups`, in order.
std::vector<std::string> designNames(const std::vector<K7DataGroup*>& groups) {
    std::vector<std::string> names;
    for (K7DataGroup* group : groups) {
        // Only children that are K7DataGroups and carry a "dcn" text contribute a name; all other
        // children are skipped.
        for (K7DataBase* child : group->getContents()) {
            auto* designGroup = dynamic_cast<K7DataGroup*>(child);
            const std::string* name = designGroup ? TileRecords::text(*designGroup, "dcn") : nullptr;
            if (name) names.push_back(*name);
        }
    }
    return names;
}

// Layers count from the indoor root: layer index + 1. The fixture's layers
// are -10, 10, 20, 30, 40 (indexes 0 .. 4).
class IndoorDataControllerTest : public ::testing::Test {
protected:
    IndoorDataControllerTest()
        : m_tile(IndoorDetailFixture("0123")
                     .add(IndoorDetailFixture::withoutFloors(3, kCentre, 16000))
                     .add(IndoorDetailFixture::fiveFloors(7, kCentre, 8000))
                     .tile()) {}

    std::unique_ptr<K7DataCtg> m_tile;
};

TEST_F(IndoorDataControllerTest, PullsOneFloorsPlanAndPointsAndEveryBuildingsBox) {
    IndoorDataController controller;
    ASSERT_TRUE(controller.parseScopeIndoorData(m_tile.get(), 2));
    std::vector<K7DataGroup*> plans;
    ASSERT_TRUE(controller.extractBackground(plans));
    EXPECT_EQ(designNames(plans), (std::vector<std::string>{"indoor_floor", "indoor_room", "indoor_wall"}))
        << "the ground floor with its room";
    std::vector<K7DataGroup*> points;
    ASSERT_TRUE(controller.extractPointData(points, 2));
    EXPECT_EQ(designNames(points), (std::vector<std::string>{"indoor_poi"}));
    // Each box is the centre plus or minus half the building's size: 1000000 ± 8000 by 2000000 ±
    // 8000, then ± 4000 for the smaller building.
    EXPECT_EQ(controller.boundBoxes(), (std::vector<BoundingBox4>{{992000, 1992000, 1008000, 2008000},
                                                                  {996000, 1996000, 1004000, 2004000}}));
    points.clear();
    EXPECT_FALSE(controller.extractPointData(points, 3)) << "the second floor has no point of interest";
    points.clear();
    EXPECT_FALSE(controller.extractPointData(points, 9)) << "no such layer";
}

TEST_F(IndoorDataControllerTest, TellsTheFloorValueOfALayer) {
    const struct {
        int layer;
        int floor;
    } cases[] = {{1, -10}, {2, 10}, {5, 40}, {6, 0}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IndoorDataController::getRankLevel(m_tile.get(), c.layer), c.floor) << c.layer;
    }
    EXPECT_EQ(IndoorDataController::getRankLevel(nullptr, 1), 0);
}

TEST(IndoorDataControllerNoTileTest, NothingIsPulledWithoutATile) {
    IndoorDataController controller;
    // Because parsing fails on a null tile, both later extractions return false too.
    EXPECT_FALSE(controller.parseScopeIndoorData(nullptr, 1));
    std::vector<K7DataGroup*> groups;
    EXPECT_FALSE(controller.extractBackground(groups));
    EXPECT_FALSE(controller.extractPointData(groups, 1));
}

}  // namespace
