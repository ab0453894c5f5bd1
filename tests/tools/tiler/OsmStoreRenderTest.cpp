// A store that `tolkmaps-tiler --osm` makes of a real extract (Monaco),
// served by the real service and drawn through the whole engine at level 16:
// the harbour basin of Port Hercule is sea, the Rock of Monaco-Ville land
// (both from the extract's coastlines), and a road tunnel shows the faded
// fill of its tunnel category, in the day and the night set. The store is
// made once for all the tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "CacheController.h"
#include "DesignColours.h"
#include "GLTestContext.h"
#include "KitStart.h"
#include "MapSnapshot.h"
#include "OsmExtracts.h"
#include "OsmProfile.h"
#include "ProgressBar.h"
#include "ScratchDirectory.h"
#include "StoreService.h"
#include "TestColors.h"
#include "Tiler.h"
#include "VeltarEngine.h"

using tolkmaps::headless::MapSnapshot;
using namespace tolkmaps::tiler;

namespace {

using qiv::CameraPosition;
using qiv::LatLng;
using qiv::Point;
using RGBA = GLTestContext::RGBA;
using test_colors::describe;
using test_colors::nearColour;

const int kOneXDpi = 160;
const double kFrameSeconds = 120;
const int kLevel = 16;
const char* const kDesigns[] = {"day", "night"};

// Open water in the basin of Port Hercule, and bare land on the Rock next to
// the Castelroc gardens.
const LatLng kHarbour(43.73475, 7.42456);
const LatLng kRock(43.73027, 7.42043);
// "Tunnel vers Nationale 7", a primary road with tunnel=yes, as the
// extract has it.
const LatLng kTunnel[] = {{43.7322944, 7.4132102}, {43.732406, 7.4123777},  {43.7322634, 7.4113906},
                          {43.7319222, 7.4102681}, {43.7314137, 7.4093135}, {43.7309376, 7.4084442},
                          {43.7302973, 7.4076999}, {43.7295654, 7.407142},  {43.728325, 7.4069961}};

class OsmStoreRenderTest : public GLTest {
protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(osmExtract("monaco"))) return;
        s_scratch = new ScratchDirectory;
        const OsmProfile profile(osmExtract("monaco"));
        ProgressBar progress(false);
        Tiler(profile.recipe(), progress).run(storePath());
    }
    static void TearDownTestSuite() {
        delete s_scratch;
        s_scratch = nullptr;
    }
    static std::string storePath() { return s_scratch->file("monaco.sqlite"); }

    void SetUp() override {
        if (!s_scratch) GTEST_SKIP() << "no extract at " << osmExtract("monaco");
        GLTest::SetUp();
        qiv::CacheController::clearMemory();
        m_service = std::make_unique<StoreService>(storePath());
        ASSERT_EQ(KitStart::start(KitStart::against(*m_service, kOneXDpi), m_cache.path()), 0)
            << m_service->serverOutput();
    }
    void TearDown() override {
        m_service.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<MapSnapshot> draw(const char* design, const LatLng& place) {
        auto map = std::make_unique<MapSnapshot>("osm-test", kWidth, kHeight);
        EXPECT_EQ(map->initialize(design), 0);
        map->placeCamera(CameraPosition(place, kLevel, 0, 0));
        const MapSnapshot::Outcome outcome = map->drawUntilComplete(kFrameSeconds);
        EXPECT_EQ(outcome.status, qiv::VeltarEngine::kFrameComplete)
            << outcome.frames << " frames in " << outcome.seconds << " s";
        return map;
    }
    // How many pixels within `reach` of `at` have `colour`.
    int pixelsNear(const Point& at, const RGBA& colour, int reach) {
        int count = 0;
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int dy = -reach; dy <= reach; ++dy) {
                if (nearColour(gl().readPixel(at.x + dx, at.y + dy), colour, 2)) ++count;
            }
        }
        return count;
    }

    static ScratchDirectory* s_scratch;
    ScratchDirectory m_cache;
    std::unique_ptr<StoreService> m_service;
};

ScratchDirectory* OsmStoreRenderTest::s_scratch = nullptr;

}  // namespace

// Labels may stand over the places, so a small square around each is looked
// at: labels have neither colour, a coast drawn wrong shows the other.
TEST_F(OsmStoreRenderTest, TheHarbourIsSeaAndTheRockIsLand) {
    const int kReach = 5;
    for (const char* design : kDesigns) {
        SCOPED_TRACE(design);
        const RGBA sea = DesignColours::background(design);
        const RGBA land = DesignColours::area(design, "land", kLevel);
        ASSERT_FALSE(nearColour(sea, land, 2));
        const auto harbour = draw(design, kHarbour);
        const Point water = harbour->engine().LatLng2Screen(kHarbour);
        EXPECT_GT(pixelsNear(water, sea, kReach), 0) << "no sea at the harbour";
        EXPECT_EQ(pixelsNear(water, land, kReach), 0) << "land in the harbour";
        const auto rock = draw(design, kRock);
        const Point ground = rock->engine().LatLng2Screen(kRock);
        EXPECT_GT(pixelsNear(ground, land, kReach), 0) << "no land on the Rock";
        EXPECT_EQ(pixelsNear(ground, sea, kReach), 0) << "sea on the Rock";
    }
}

// Labels may stand over parts of the tunnel: most of it must show the fill.
TEST_F(OsmStoreRenderTest, ARoadTunnelShowsItsTunnelFill) {
    const int kPerSegment = 4;
    const LatLng middle = kTunnel[std::size(kTunnel) / 2];
    for (const char* design : kDesigns) {
        SCOPED_TRACE(design);
        const RGBA tunnel = DesignColours::lineFill(design, "road_primary_tunnel", kLevel);
        ASSERT_FALSE(
            nearColour(tunnel, DesignColours::lineFill(design, "road_primary", kLevel), 2));
        const auto map = draw(design, middle);
        int inView = 0;
        int filled = 0;
        for (size_t segment = 1; segment < std::size(kTunnel); ++segment) {
            const LatLng& from = kTunnel[segment - 1];
            const LatLng& to = kTunnel[segment];
            for (int i = 1; i <= kPerSegment; ++i) {
                const double t = double(i) / (kPerSegment + 1);
                const Point at = map->engine().LatLng2Screen(
                    LatLng(from.latitude + t * (to.latitude - from.latitude),
                           from.longitude + t * (to.longitude - from.longitude)));
                if (at.x < 1 || at.y < 1 || at.x >= kWidth - 1 || at.y >= kHeight - 1) continue;
                ++inView;
                if (pixelsNear(at, tunnel, 1) > 0) ++filled;
            }
        }
        EXPECT_GE(inView, 16);
        EXPECT_GE(2 * filled, inView)
            << filled << " of " << inView << " points along the tunnel show " << describe(tunnel);
    }
}
