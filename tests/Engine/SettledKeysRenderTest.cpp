// Views of the demo data set where the service has no tile for many keys:
// past the edges of the detailed regions, on the open ocean and far out in
// a tilted view. Such keys are drawn from their ancestors, so every view
// completes and shows the colour of what is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CoordsManager.h"
#include "DemoStoreTest.h"
#include "DesignColours.h"
#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "TestColors.h"
#include "VeltarEngine.h"

using tolkmaps::headless::MapSnapshot;

namespace {

using qiv::CameraPosition;
using qiv::LatLng;
using qiv::Point;
using RGBA = GLTestContext::RGBA;
using test_colors::describe;
using test_colors::nearColour;


// A place on land a little outside the data of a detailed region: the
// service has no tile for it at levels 16 and 18 (at 12 some places lie in
// a tile that reaches into the region), so only an ancestor says what is there.
struct OutsidePlace {
    const char* region;
    LatLng place;
};

const OutsidePlace kOutsidePlaces[] = {
    {"east of West Oakland", LatLng(37.8075, -122.285)},
    {"east of North Devon", LatLng(51.215, -3.85)},
    {"north of Karlsruhe", LatLng(49.12, 8.40)},
    {"north-east of Montevideo", LatLng(-34.80, -56.15)},
    {"north of Astana", LatLng(51.30, 71.45)},
};
const double kDetailLevels[] = {12, 16, 18};

}  // namespace

class SettledKeysRenderTest : public DemoStoreTest {
protected:
    // Draws a view of the day design set until it completes; false (and a
    // failure) when it does not.
    bool drawComplete(MapSnapshot& map, const CameraPosition& camera) {
        if (map.initialize("day") != 0) {
            ADD_FAILURE() << "the map does not start";
            return false;
        }
        map.placeCamera(camera);
        const MapSnapshot::Outcome outcome = map.drawUntilComplete(kFrameSeconds);
        EXPECT_EQ(outcome.status, qiv::VeltarEngine::kFrameComplete)
            << outcome.frames << " frames in " << outcome.seconds << " s";
        return outcome.status == qiv::VeltarEngine::kFrameComplete;
    }
};

TEST_F(SettledKeysRenderTest, PlacesJustOutsideTheDetailedRegionsShowLandAndComplete) {
    for (const OutsidePlace& outside : kOutsidePlaces) {
        for (double level : kDetailLevels) {
            SCOPED_TRACE(std::string(outside.region) + " at level " + std::to_string(int(level)));
            MapSnapshot map("settled-test", kWidth, kHeight);
            if (!drawComplete(map, CameraPosition(outside.place, level, 0, 0))) continue;
            const Point middle = map.engine().LatLng2Screen(outside.place);
            const RGBA seen = gl().readPixel(middle.x, middle.y);
            EXPECT_TRUE(nearColour(seen, DesignColours::area("day", "land", int(level)), 2)) << "the place shows " << describe(seen);
        }
    }
}

TEST_F(SettledKeysRenderTest, TheOpenAtlanticCompletesInOceanColourWithoutOutlines) {
    MapSnapshot map("settled-test", kWidth, kHeight);
    ASSERT_TRUE(drawComplete(map, CameraPosition(LatLng(30, -40), 16, 0, 0)));
    const RGBA ocean = DesignColours::area("day", "ocean", 16);
    for (int y = 0; y < kHeight; y += 8) {
        for (int x = 0; x < kWidth; x += 8) {
            const RGBA seen = gl().readPixel(x, y);
            ASSERT_TRUE(nearColour(seen, ocean, 2)) << describe(seen) << " at " << x << "," << y;
        }
    }
}

TEST_F(SettledKeysRenderTest, AFullHdViewAtOneXCompletesFlatAndAtTheSteepestTilt) {
    // The engine's window, not the fixture's surface, decides which tiles a
    // frame lists and draws.
    const LatLng northDevon(51.205, -3.90);
    for (double tilt : {0.0, qiv::CoordsManager::kMaxTilt}) {
        SCOPED_TRACE("tilt " + std::to_string(tilt));
        MapSnapshot map("settled-full-hd", 1920, 1080);
        drawComplete(map, CameraPosition(northDevon, 16, tilt, 0));
    }
}

TEST_F(SettledKeysRenderTest, AStandInShowsItsAncestorsPlaceNamesOverTheKeysItCovers) {
    // The service has no tiles around Berlin from level 8 on: its name comes
    // from the level-7 tile that stands in for them.
    const LatLng berlin(52.52, 13.405);
    MapSnapshot map("settled-test", kWidth, kHeight);
    ASSERT_TRUE(drawComplete(map, CameraPosition(berlin, 12, 0, 0)));
    const Point point = map.engine().LatLng2Screen(berlin);
    // Dark text pixels near the point; the land around is light.
    const int reach = 80;
    int dark = 0;
    for (int y = std::max(point.y - reach, 0); y < std::min(point.y + reach, kHeight); ++y) {
        for (int x = std::max(point.x - reach, 0); x < std::min(point.x + reach, kWidth); ++x) {
            const RGBA seen = gl().readPixel(x, y);
            if (seen[0] < 80 && seen[1] < 80 && seen[2] < 80) ++dark;
        }
    }
    EXPECT_GT(dark, 30) << "no place name near Berlin's point";
}
