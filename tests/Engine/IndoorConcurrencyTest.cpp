// The view's floor choices from another thread while the render thread draws
// indoor frames: the selection is one value both sides write, and the
// focused buildings are read while frames rebuild them.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "IndoorMapFixture.h"

using tolkmaps::headless::MapSnapshot;

namespace {

using qiv::VeltarEngine;

const qiv::LatLng kCentre(37.8005, -122.2744);

class IndoorConcurrencyTest : public GLTest {};

TEST_F(IndoorConcurrencyTest, FloorChoicesFromTheViewThreadWhileFramesDraw) {
    // The view thread's values come from `(choice % 5) * 10 - 10`. Even choices go through
    // selectLayer and odd ones through activateIndoorLevel. Because the cycle length of five is
    // odd, each value is written both ways, for example choice 2 calls selectLayer(10) and choice
    // 7 calls activateIndoorLevel(10).
    IndoorMapFixture kit(kCentre, kWidth, kHeight);
    ASSERT_EQ(kit.status(), 0) << kit.serverOutput();
    MapSnapshot map("indoor-concurrency", kWidth, kHeight);
    ASSERT_EQ(map.initialize("day"), 0);
    VeltarEngine& engine = map.engine();
    engine.setPosition(qiv::CameraPosition(kCentre, 17, 0, 0), 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
    // A settled frame first, so the building and its floors are loaded before the two threads
    // start writing the selection.
    ASSERT_EQ(map.drawUntilComplete(60).status, VeltarEngine::kFrameComplete);

    const std::set<int> floors = {-10, 10, 20, 30, 40};
    // Both threads touch this flag, so it is atomic. The view thread reads it on every pass, and
    // the render thread clears it after its 40 frames.
    std::atomic<bool> drawing{true};
    std::thread view([&] {
        for (int choice = 0; drawing; ++choice) {
            const int floor = (choice % 5) * 10 - 10;
            if (choice % 2 == 0) {
                engine.selectLayer(floor);
            } else {
                engine.activateIndoorLevel(IndoorMapFixture::kBuildingId, floor);
            }
            // The focused list is read while frames rebuild it. Any entry must be the fixture's
            // building, and an empty list passes.
            for (const qiv::BuildingInfo& building : engine.getFocusedBuilding()) {
                EXPECT_EQ(building.id, IndoorMapFixture::kBuildingId);
            }
        }
    });
    for (int frame = 0; frame < 40; ++frame) engine.drawMap();
    // The view thread is stopped and joined before the last frame. Its lambda holds `engine` by
    // reference, so it must finish before `map` leaves scope.
    drawing = false;
    view.join();
    engine.drawMap();
    // After the last frame, the selection must be a value in `floors`.
    EXPECT_TRUE(floors.count(engine.getSelectedLayer()));
}

}  // namespace
