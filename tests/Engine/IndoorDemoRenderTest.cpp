// Indoor floors of real buildings in the demo data set: West Oakland's main
// post office (five floors) and Astana's tallest building (88 floors), drawn
// from the detail files the tiler writes beside the demo store.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IndoorFrameTest.h"
#include "VeltarEngine.h"

namespace {

using qiv::BuildingInfo;
using qiv::CameraPosition;
using qiv::LatLng;
using qiv::VeltarEngine;

// TOLKMAPS_SOURCE_DIR comes from the build as a compile definition, so the demo data is found from
// the source tree whatever the working directory.
const std::string kDemoData = std::string(TOLKMAPS_SOURCE_DIR) + "/data/demo";

// One test parameter. `id` is compared with the focused building's id, and `floors` lists the
// expected floor values in ascending order, as the report's map yields them.
struct Building {
    const char* name;
    LatLng centre;
    uint64_t id;
    std::vector<int> floors;
};

// Inclusive steps of 10: floorsFrom(10, 50) gives 10, 20, 30, 40, 50 (five floors), and
// floorsFrom(10, 880) gives 88.
std::vector<int> floorsFrom(int lowest, int highest) {
    std::vector<int> floors;
    for (int floor = lowest; floor <= highest; floor += 10) floors.push_back(floor);
    return floors;
}

const Building kPostOffice{"West Oakland's main post office", LatLng(37.80524, -122.30068), 52538639,
                           floorsFrom(10, 50)};
const Building kAstanaTower{"Astana's tallest building", LatLng(51.12247, 71.42808), 486561786,
                            floorsFrom(10, 880)};

class IndoorDemoRenderTest : public IndoorFrameTest, public ::testing::WithParamInterface<Building> {
protected:
    // The skip comes before GLTest::SetUp, so no GL context or map is made when the detail files
    // are absent.
    void SetUp() override {
        if (!std::filesystem::exists(kDemoData + "/detail"))
            GTEST_SKIP() << "no indoor detail files in " << kDemoData << " (scripts/demo-data makes them)";
        GLTest::SetUp();
        startMap(GetParam().centre, kDemoData);
    }

    // A failed ASSERT here returns only from show. The test body goes on, and later checks fail on
    // their own.
    void show(int level) {
        engine().setPosition(CameraPosition(GetParam().centre, level, 0, 0), 0, 0,
                             qiv::Point(kWidth / 2, kHeight / 2));
        ASSERT_EQ(m_map->drawUntilComplete(120).status, VeltarEngine::kFrameComplete);
    }
    std::vector<uint8_t> frame() { return gl().readPixels(); }
    // Keeps only the map's keys, in ascending key order, so the result can be compared with
    // Building::floors.
    static std::vector<int> floorValues(const std::map<int, int>& floors) {
        std::vector<int> values;
        for (const auto& floor : floors) values.push_back(floor.first);
        return values;
    }
};

TEST_P(IndoorDemoRenderTest, TheBuildingUnderTheCameraShowsItsFloorsAndTheChosenOneIsDrawn) {
    const Building& building = GetParam();
    show(VeltarEngine::kIndoorLevel);
    const std::vector<BuildingInfo> focused = engine().getFocusedBuilding();
    ASSERT_FALSE(focused.empty()) << building.name << " is not focused";
    EXPECT_EQ(focused[0].id, building.id);
    // `reports().back()` is the latest floor report the view received.
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(floorValues(reports().back().floors), building.floors);
    EXPECT_EQ(reports().back().selected, 10) << "the ground floor is shown first";
    const std::vector<uint8_t> groundFloor = frame();

    // The same view with indoor off must give a different frame, which shows the floor plan was
    // actually drawn.
    engine().setIndoorEnabled(false);
    show(VeltarEngine::kIndoorLevel);
    EXPECT_NE(frame(), groundFloor) << "the floor plan is drawn over the map";
    engine().setIndoorEnabled(true);

    // Building::floors is ascending, so its last value is the highest floor.
    const int top = building.floors.back();
    engine().selectLayer(top);
    show(VeltarEngine::kIndoorLevel);
    EXPECT_EQ(reports().back().selected, top);
    EXPECT_EQ(engine().getSelectedLayer(), top);

    // Level 16 is below the indoor level, so the floors are reported empty and nothing stays
    // focused.
    show(16);
    EXPECT_TRUE(reports().back().floors.empty()) << "leaving level 17 hides the floors";
    EXPECT_TRUE(engine().getFocusedBuilding().empty());
}

// Test names follow the index, so their order must match the order in Values.
INSTANTIATE_TEST_SUITE_P(DemoBuildings, IndoorDemoRenderTest, ::testing::Values(kPostOffice, kAstanaTower),
                         [](const ::testing::TestParamInfo<Building>& info) {
                             return info.index == 0 ? std::string("WestOaklandPostOffice")
                                                    : std::string("AstanaTallestBuilding");
                         });

}  // namespace
