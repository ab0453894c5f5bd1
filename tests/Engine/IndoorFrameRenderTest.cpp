// Indoor floors in whole frames against the real service: the focused
// building's floor plan over the map at level 17, the floor chosen by the
// view, the darkened map under a basement, nothing below level 17 or with
// indoor off, and the floor report to the view once per change.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IndoorFrameTest.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"

namespace {

using qiv::BuildingInfo;
using qiv::CameraPosition;
using qiv::LatLng;
using qiv::VeltarEngine;
using RGBA = GLTestContext::RGBA;

const LatLng kCentre(37.8005, -122.2744);
// Exact colours compared with EXPECT_EQ, not within a tolerance, so any blending or shading at the
// sampled pixel fails.
const RGBA kLand{243, 240, 232, 255};
const RGBA kFloor{176, 208, 255, 255};
const RGBA kRoom{255, 190, 120, 255};

class IndoorFrameRenderTest : public IndoorFrameTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        startMap(kCentre);
    }

    // Only moves the camera; callers draw afterwards with drawSettled or drawMap.
    void showLevel(int level) {
        engine().setPosition(CameraPosition(kCentre, level, 0, 0), 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
    }
    // Waits up to 60 seconds for a complete frame. A failure here returns only from this helper.
    void drawSettled() { ASSERT_EQ(m_map->drawUntilComplete(60).status, VeltarEngine::kFrameComplete); }
    // The pixel `dx` building sides east of the centre (0.25: inside its east half).
    RGBA pixelAcross(double dx) {
        // The centre in world units, moved east by `dx` building sides and turned back into a
        // place. For example, dx 1.0 is a whole side east, on the map beyond the building.
        const qiv::PointLF centre = IndoorDetailFixture::world(kCentre);
        const qiv::Point screen = engine().LatLng2Screen(
            qiv::UnitConvertor::FourByte2LatLng(centre.x + dx * IndoorMapFixture::kBuildingSide, centre.y));
        return gl().readPixel(screen.x, screen.y);
    }
    // Whether label text (dark grey) is drawn within 40 pixels of the centre.
    bool labelAtCentre() {
        // Scans an 80 by 40 pixel box around the view's centre. Pixels are RGBA, four bytes each,
        // stored row by row.
        const std::vector<uint8_t> pixels = gl().readPixels();
        for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
            for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
                const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                if (pixel[0] < 100 && pixel[1] < 100 && pixel[2] < 100) return true;
            }
        }
        return false;
    }
    // Each channel must be below 70% of the reference. For kLand, red must be below 170.1.
    static bool darker(const RGBA& pixel, const RGBA& than) {
        return pixel[0] < than[0] * 0.7 && pixel[1] < than[1] * 0.7 && pixel[2] < than[2] * 0.7;
    }
};

TEST_F(IndoorFrameRenderTest, AtLevel17TheDefaultFloorOfTheFocusedBuildingIsDrawnAndReportedOnce) {
    showLevel(17);
    drawSettled();
    EXPECT_EQ(pixelAcross(0.25), kFloor) << "the floor's footprint over the map";
    EXPECT_EQ(pixelAcross(-0.25), kRoom) << "the ground floor's room";
    EXPECT_EQ(pixelAcross(1.0), kLand) << "the map beyond the building";
    EXPECT_TRUE(labelAtCentre()) << "the ground floor's point of interest";
    // An extra frame with nothing changed must not add a second report.
    engine().drawMap();
    ASSERT_EQ(reports().size(), 1u) << "one report, however many frames";
    // The keys are the floor values, and the ground floor 10 is the one selected.
    EXPECT_EQ(reports()[0].floors, (std::map<int, int>{{-10, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}}));
    EXPECT_EQ(reports()[0].selected, 10);

    const std::vector<BuildingInfo> focused = engine().getFocusedBuilding();
    ASSERT_EQ(focused.size(), 1u) << "the building without floors is not focused";
    EXPECT_EQ(focused[0].id, IndoorMapFixture::kBuildingId);
    EXPECT_EQ(focused[0].currentFloor, 10);
}

TEST_F(IndoorFrameRenderTest, AChosenFloorIsDrawnAndABasementDarkensTheMap) {
    showLevel(17);
    drawSettled();
    // After the selection changes, the next settled frame draws the second floor.
    engine().selectLayer(20);
    drawSettled();
    EXPECT_EQ(pixelAcross(-0.25), kFloor) << "the second floor has no room";
    EXPECT_EQ(pixelAcross(1.0), kLand);
    EXPECT_FALSE(labelAtCentre()) << "nor a point of interest";

    // Both calls are refused: 50 is not one of the building's floors, and kNoFloorsId is not the
    // focused building. The selection stays at 20.
    EXPECT_FALSE(engine().activateIndoorLevel(IndoorMapFixture::kBuildingId, 50)) << "no such floor";
    EXPECT_FALSE(engine().activateIndoorLevel(IndoorMapFixture::kNoFloorsId, -10)) << "not focused";
    EXPECT_EQ(engine().getSelectedLayer(), 20);
    ASSERT_TRUE(engine().activateIndoorLevel(IndoorMapFixture::kBuildingId, -10));
    drawSettled();
    EXPECT_TRUE(darker(pixelAcross(1.0), kLand)) << "the map under a basement";
    EXPECT_EQ(pixelAcross(0.25), kFloor) << "the basement's plan itself is not darkened";
    EXPECT_TRUE(labelAtCentre()) << "the basement's point of interest";

    // The reports are in order and contain only changes: the default floor, then 20, then the
    // basement.
    std::vector<int> selections;
    for (const FloorReportRecorder::Report& report : reports()) selections.push_back(report.selected);
    EXPECT_EQ(selections, (std::vector<int>{10, 20, -10})) << "one report per change";
}

TEST_F(IndoorFrameRenderTest, AFloorTheBuildingLacksIsDrawnAsItsNearestFloor) {
    // The selection is made before the camera reaches level 17. The value 90 is above the highest
    // floor, 40, so the building's nearest floor is used.
    engine().selectLayer(90);
    showLevel(17);
    drawSettled();
    EXPECT_EQ(engine().getSelectedLayer(), 40);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back().selected, 40);
}

TEST_F(IndoorFrameRenderTest, BelowLevel17OrWithIndoorOffNothingIndoorIsDrawn) {
    showLevel(17);
    drawSettled();
    ASSERT_EQ(pixelAcross(0.25), kFloor);
    // Dropping to level 16 removes the plan and sends a second report with no floors.
    showLevel(16);
    drawSettled();
    EXPECT_EQ(pixelAcross(0.25), kLand);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_TRUE(reports().back().floors.empty()) << "the view hides its floors";
    EXPECT_TRUE(engine().getFocusedBuilding().empty());

    showLevel(17);
    // Back at level 17 with indoor off, no building is focused, so the report count stays at two.
    engine().setIndoorEnabled(false);
    drawSettled();
    EXPECT_EQ(pixelAcross(0.25), kLand);
    EXPECT_EQ(reports().size(), 2u) << "still no building focused: nothing to report";
}

}  // namespace
