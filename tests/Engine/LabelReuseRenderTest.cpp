// A frame drawn again without any change takes the last frame's label
// placement instead of reading and placing the labels again, and shows the
// very same pixels; a camera move places them anew. Drawn through the whole
// engine from the demo store, in Montevideo's old town where labels are
// dense, flat and tilted.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DemoStoreTest.h"
#include "MapSnapshot.h"
#include "VeltarEngine.h"

using tolkmaps::headless::MapSnapshot;

namespace {

using qiv::CameraPosition;
using qiv::LatLng;
using Statistics = qiv::VeltarEngine::FrameStatistics;

struct LabelView {
    const char* what;
    double zoom;
    double tilt;
    double bearing;
};

const LabelView kViews[] = {
    {"flat, level 16", 16, 0, 0},
    {"tilted and turned, level 17", 17, 30, 40},
};

const LatLng kOldTown(-34.906, -56.20);
// A pan small enough to keep the same tiles in view.
const LatLng kBeside(-34.906, -56.1995);

class LabelReuseRenderTest : public DemoStoreTest {
protected:
    // Draws `view` at `place` until complete; answers the last frame's statistics.
    Statistics drawComplete(MapSnapshot& map, const LatLng& place, const LabelView& view) {
        map.placeCamera(CameraPosition(place, view.zoom, view.tilt, view.bearing));
        const MapSnapshot::Outcome outcome = map.drawUntilComplete(kFrameSeconds);
        EXPECT_EQ(outcome.status, qiv::VeltarEngine::kFrameComplete);
        return map.engine().lastFrameStatistics();
    }
    // One more frame, which must be complete.
    Statistics drawAgain(MapSnapshot& map) {
        EXPECT_EQ(map.engine().drawMap(), qiv::VeltarEngine::kFrameComplete);
        return map.engine().lastFrameStatistics();
    }
};

}  // namespace

TEST_F(LabelReuseRenderTest, AnUnchangedFrameReusesThePlacementAndItsPixels) {
    for (const LabelView& view : kViews) {
        SCOPED_TRACE(view.what);
        MapSnapshot map("label-reuse-test", kWidth, kHeight);
        ASSERT_EQ(map.initialize("day"), 0);
        drawComplete(map, kOldTown, view);
        const Statistics first = drawAgain(map);
        const std::vector<uint8_t> pixels = gl().readPixels();
        const Statistics second = drawAgain(map);

        EXPECT_EQ(second.labelPlacementsReused, 1);
        EXPECT_EQ(second.labelPlacementsRun, 0);
        EXPECT_EQ(second.labelsPlaced, 0u);
        EXPECT_TRUE(gl().readPixels() == pixels) << "a reused placement drew other pixels";
        // The same frame issues the same GL calls.
        EXPECT_GT(second.drawCalls, 0u);
        EXPECT_EQ(second.drawCalls, first.drawCalls);
        EXPECT_EQ(second.programBinds, first.programBinds);
        EXPECT_EQ(second.textureBinds, first.textureBinds);
        EXPECT_EQ(second.capabilityToggles, first.capabilityToggles);
    }
}

TEST_F(LabelReuseRenderTest, AMovedCameraPlacesTheLabelsAgainAsAFreshPlacementWould) {
    for (const LabelView& view : kViews) {
        SCOPED_TRACE(view.what);
        MapSnapshot map("label-reuse-test", kWidth, kHeight);
        ASSERT_EQ(map.initialize("day"), 0);
        drawComplete(map, kOldTown, view);
        ASSERT_EQ(drawAgain(map).labelPlacementsReused, 1);
        const std::vector<uint8_t> reused = gl().readPixels();

        // The first frame after each move reads and places the labels (the
        // move may bring tiles in, so that frame may be incomplete).
        map.placeCamera(CameraPosition(kBeside, view.zoom, view.tilt, view.bearing));
        map.engine().drawMap();
        const Statistics moved = map.engine().lastFrameStatistics();
        EXPECT_EQ(moved.labelPlacementsRun, 1);
        EXPECT_EQ(moved.labelPlacementsReused, 0);
        EXPECT_GT(moved.labelsPlaced, 0u);
        EXPECT_FALSE(gl().readPixels() == reused);
        drawComplete(map, kBeside, view);

        map.placeCamera(CameraPosition(kOldTown, view.zoom, view.tilt, view.bearing));
        const Statistics back = drawAgain(map);
        EXPECT_EQ(back.labelPlacementsRun, 1);
        EXPECT_GT(back.labelsPlaced, 0u);
        // Placed afresh, the view shows what the reused placement showed.
        EXPECT_TRUE(gl().readPixels() == reused) << "the reused placement differs from a fresh one";
    }
}
