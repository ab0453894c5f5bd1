// The map frame through the whole engine against the real service, on small
// fixture stores built here: missing tiles and their stand-ins, the stencil
// clip, camera placement under tilt and bearing, design switches and the
// depth order of areas and lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CacheController.h"
#include "DesignColours.h"
#include "FixtureStore.h"
#include "FixtureTile.h"
#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "KitStart.h"
#include "StoreService.h"
#include "TestColors.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"
#include "WaitFor.h"

using tolkmaps::headless::MapSnapshot;

namespace {

using qiv::CameraPosition;
using qiv::LatLng;
using qiv::Point;
using qiv::UnitConvertor;
using RGBA = GLTestContext::RGBA;
using test_colors::describe;
using test_colors::nearColour;

const int kLevel = 15;
// Display density at which the design tables' widths are pixels.
const int kTableDpi = 326;
const double kFrameSeconds = 30;

// Colours of the shipped design sets at the tile's level, read from the tables.
RGBA dayBackground() { return DesignColours::background("day"); }
RGBA nightBackground() { return DesignColours::background("night"); }
RGBA dayArea(const char* category) { return DesignColours::area("day", category, kLevel); }
RGBA nightArea(const char* category) { return DesignColours::area("night", category, kLevel); }
RGBA dayRoad(const char* category) { return DesignColours::lineFill("day", category, kLevel); }
RGBA nightRoad(const char* category) { return DesignColours::lineFill("night", category, kLevel); }

// The level-15 tile the tests look at, away from any border of the world.
const std::string kTileKey = UnitConvertor::LatLng2QuadKey(kLevel, LatLng(10.0, 20.0));

struct WorldSquare {
    double west = 0;
    double south = 0;
    double side = 0;
    double x(double fraction) const { return west + fraction * side; }
    double y(double fraction) const { return south + fraction * side; }
    LatLng at(double fx, double fy) const { return UnitConvertor::FourByte2LatLng(x(fx), y(fy)); }
};

WorldSquare squareOf(const std::string& key) {
    WorldSquare square;
    UnitConvertor::QuadKey2FourByte(key, &square.west, &square.south);
    square.side = UnitConvertor::getQuadSize(int(key.size()));
    return square;
}

const WorldSquare kTile = squareOf(kTileKey);

class FrameTileRenderTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        char folder[] = "/tmp/tolkmaps-frame-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        // Decoded tiles live in the process between tests: start without any.
        qiv::CacheController::clearMemory();
    }
    void TearDown() override {
        m_map.reset();  // the engine's GL objects go while the context is current
        m_service.reset();
        std::filesystem::remove_all(m_folder);
        GLTest::TearDown();
    }

    // The tiles an engine of the fixture's size shows for a camera.
    static std::vector<std::string> visibleKeys(const CameraPosition& camera) {
        qiv::VeltarEngine engine("visible-keys");
        engine.setWindowSize(kWidth, kHeight);
        engine.setPosition(camera, 0, 0, Point(kWidth / 2, kHeight / 2));
        return engine.getVisibleQuadKeys();
    }

    // A tile for every key, filled by `make`.
    template <typename Make>
    std::vector<std::unique_ptr<FixtureTile>> tilesFor(const std::set<std::string>& keys,
                                                       Make make) {
        std::vector<std::unique_ptr<FixtureTile>> tiles;
        for (const std::string& key : keys) {
            tiles.push_back(std::make_unique<FixtureTile>(key));
            make(*tiles.back());
        }
        return tiles;
    }

    static std::vector<FixtureTile*> pointers(const std::vector<std::unique_ptr<FixtureTile>>& tiles) {
        std::vector<FixtureTile*> raw;
        for (const auto& tile : tiles) raw.push_back(tile.get());
        return raw;
    }

    // Serves the tiles, starts the kit against the service and makes the map
    // with a design set.
    void startMap(const std::vector<std::unique_ptr<FixtureTile>>& tiles,
                  const std::string& design = "day") {
        FixtureStore::write(m_folder + "/tiles.sqlite", pointers(tiles));
        m_service = std::make_unique<StoreService>(m_folder + "/tiles.sqlite");
        const KitStart::Options options = KitStart::against(*m_service, kTableDpi);
        std::filesystem::create_directories(m_folder + "/cache");
        ASSERT_EQ(KitStart::start(options, m_folder + "/cache"), 0) << m_service->serverOutput();
        m_map = std::make_unique<MapSnapshot>("frame-test", kWidth, kHeight);
        ASSERT_EQ(m_map->initialize(design), 0);
    }

    Point screenOf(const LatLng& place) { return m_map->engine().LatLng2Screen(place); }
    // Where a place would be under the same camera without tilt and bearing.
    static Point screenWithout(const CameraPosition& camera, const LatLng& place) {
        qiv::VeltarEngine engine("north-up");
        engine.setWindowSize(kWidth, kHeight);
        engine.setPosition(CameraPosition(camera.target, camera.zoom, 0, 0), 0, 0,
                           Point(kWidth / 2, kHeight / 2));
        return engine.LatLng2Screen(place);
    }
    // The pixel showing a place; a place off the view fails the test.
    RGBA pixelOf(const LatLng& place) {
        const Point screen = screenOf(place);
        const bool onView = screen.x >= 0 && screen.x < kWidth && screen.y >= 0 && screen.y < kHeight;
        if (!onView) ADD_FAILURE() << "off the view at " << screen.toString();
        return onView ? gl().readPixel(screen.x, screen.y) : RGBA{};
    }
    enum class Runs { EastWest, NorthSouth };
    // Whether a line of `colour` running east-west or north-south passes
    // within two pixels of a place, looking across the line only: lines have
    // soft edges, and a place's pixel may be the row next to the middle.
    ::testing::AssertionResult lineOf(const RGBA& colour, const LatLng& place, Runs runs) {
        const Point screen = screenOf(place);
        for (int across = -2; across <= 2; ++across) {
            const Point at = runs == Runs::EastWest ? Point(screen.x, screen.y + across)
                                                    : Point(screen.x + across, screen.y);
            if (nearColour(gl().readPixel(at.x, at.y), colour)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no " << describe(colour) << " across "
                                             << screen.toString() << ", which is "
                                             << describe(gl().readPixel(screen.x, screen.y));
    }

    std::string m_folder;
    std::unique_ptr<StoreService> m_service;
    std::unique_ptr<MapSnapshot> m_map;
};

std::set<std::string> keysOf(const std::vector<std::string>& keys) {
    return std::set<std::string>(keys.begin(), keys.end());
}

// How many tile requests in the service's log ask for `key`.
size_t requestsFor(const std::string& log, const std::string& key) {
    size_t count = 0;
    const std::string quad = "&quad=" + key;
    for (size_t at = log.find(quad); at != std::string::npos; at = log.find(quad, at + 1)) {
        const char after = at + quad.size() < log.size() ? log[at + quad.size()] : ' ';
        if (after == '&' || after == ' ') ++count;
    }
    return count;
}

}  // namespace

TEST_F(FrameTileRenderTest, AMissingTileShowsItsOutlineUntilALaterFrameFindsIt) {
    // The tile's west edge runs through the middle of the view.
    const CameraPosition camera(kTile.at(0, 0.5), kLevel, 0, 0);
    const auto tiles = tilesFor(keysOf(visibleKeys(camera)), [](FixtureTile& tile) { tile.fill("land"); });
    startMap(tiles);
    m_map->placeCamera(camera);

    // Nothing in memory or on disk yet, and no ancestor anywhere: the
    // background and the outlines of the requested tiles.
    ASSERT_EQ(m_map->engine().drawMap(), qiv::VeltarEngine::kFrameIncomplete);
    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.2, 0.5)), dayBackground()));
    const Point westEdge = screenOf(kTile.at(0, 0.5));
    int outlined = 0;
    for (int x = westEdge.x - 2; x <= westEdge.x + 2; ++x) {
        const RGBA seen = gl().readPixel(x, westEdge.y);
        if (!nearColour(seen, dayBackground()) && !nearColour(seen, dayArea("land"))) ++outlined;
    }
    EXPECT_GT(outlined, 0) << "no outline across the tile's west edge at " << westEdge.toString();

    const MapSnapshot::Outcome outcome = m_map->drawUntilComplete(kFrameSeconds);
    ASSERT_EQ(outcome.status, qiv::VeltarEngine::kFrameComplete)
        << "after " << outcome.frames << " frames";
    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.2, 0.5)), dayArea("land")));
    for (int x = westEdge.x - 2; x <= westEdge.x + 2; ++x) {
        EXPECT_TRUE(nearColour(gl().readPixel(x, westEdge.y), dayArea("land"))) << "outline left at x " << x;
    }
}

TEST_F(FrameTileRenderTest, AnAncestorStandsInForATileTheServiceLacksOnlyInsideItsSquare) {
    // Level 15: the parent tile is park. Level 16: the service has no tile
    // for its first child; its siblings are empty, so a parent drawn past
    // the absent child's square would show on them.
    const std::string absent = kTileKey + "0";
    const CameraPosition parentView(kTile.at(0.5, 0.5), kLevel, 0, 0);
    const CameraPosition childView(kTile.at(0.5, 0.5), kLevel + 1, 0, 0);
    std::set<std::string> keys = keysOf(visibleKeys(parentView));
    const std::set<std::string> childKeys = keysOf(visibleKeys(childView));
    ASSERT_TRUE(childKeys.count(absent));
    keys.insert(childKeys.begin(), childKeys.end());
    keys.erase(absent);
    const auto tiles = tilesFor(keys, [](FixtureTile& tile) {
        if (tile.quadKey() == kTileKey) {
            tile.fill("park");
        } else if (tile.quadKey().compare(0, kTileKey.size(), kTileKey) != 0) {
            tile.fill("land");
        }
    });
    startMap(tiles);

    m_map->placeCamera(parentView);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    ASSERT_TRUE(nearColour(pixelOf(kTile.at(0.5, 0.5)), dayArea("park")));

    // The answer without the child settles it: the view completes without it.
    m_map->placeCamera(childView);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    ASSERT_EQ(m_map->missingTiles(), std::vector<std::string>{absent});

    // The view shows the parent's middle: a little of each child. Inside the
    // absent child the parent stands in; over its siblings, nothing.
    for (const LatLng& place : {kTile.at(0.4, 0.4), kTile.at(0.4, 0.6), kTile.at(0.6, 0.4),
                                kTile.at(0.6, 0.6)}) {
        const bool inAbsent = UnitConvertor::LatLng2QuadKey(kLevel + 1, place) == absent;
        EXPECT_TRUE(nearColour(pixelOf(place), inAbsent ? dayArea("park") : dayBackground()))
            << (inAbsent ? "no stand-in in " : "the parent leaks over ")
            << UnitConvertor::LatLng2QuadKey(kLevel + 1, place);
    }
    // Three pixels either side of the edge between the absent child and
    // its east or west sibling, within the absent child's rows.
    const WorldSquare child = squareOf(absent);
    const bool absentIsWest = child.west == kTile.west;
    const Point edge = screenOf(kTile.at(0.5, child.south == kTile.south ? 0.45 : 0.55));
    EXPECT_TRUE(nearColour(gl().readPixel(edge.x - 3, edge.y), absentIsWest ? dayArea("park") : dayBackground()));
    EXPECT_TRUE(nearColour(gl().readPixel(edge.x + 3, edge.y), absentIsWest ? dayBackground() : dayArea("park")));
}

TEST_F(FrameTileRenderTest, TilesTheServiceLacksShowTheirDeepestAncestorWholeAndAreAskedForOnce) {
    // Only level 13 has tiles: land in the background section and, in the
    // viewed tile's ancestor, a park in the ground section over most of the
    // viewed tile, leaving a strip of land along its west and north edges.
    // Every other level is answered without tiles. The view is on the
    // tile's north-west corner, where it meets three neighbours.
    const int ancestorLevel = kLevel - 2;
    const CameraPosition camera(kTile.at(0, 1), kLevel, 0, 0);
    const std::vector<std::string> visible = visibleKeys(camera);
    std::set<std::string> ancestors;
    for (const std::string& key : visible) ancestors.insert(key.substr(0, ancestorLevel));
    const auto tiles = tilesFor(ancestors, [&](FixtureTile& tile) {
        tile.backgroundFill("land");
        if (tile.quadKey() == kTileKey.substr(0, ancestorLevel))
            tile.area("park", kTile.x(0.15), kTile.y(0), kTile.x(1), kTile.y(0.85));
    });
    startMap(tiles);
    m_map->placeCamera(camera);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);

    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.05, 0.95)), dayArea("land"))) << "the background section";
    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.2, 0.8)), dayArea("park"))) << "the ground section";
    // No outline where the viewed tile meets its neighbours.
    const Point westEdge = screenOf(kTile.at(0, 0.95));
    const Point northEdge = screenOf(kTile.at(0.05, 1));
    for (int offset = -2; offset <= 2; ++offset) {
        EXPECT_TRUE(nearColour(gl().readPixel(westEdge.x + offset, westEdge.y), dayArea("land"))) << offset;
        EXPECT_TRUE(nearColour(gl().readPixel(northEdge.x, northEdge.y + offset), dayArea("land"))) << offset;
    }

    // Frames of another view and of this one again ask for none of them again.
    m_map->placeCamera(CameraPosition(kTile.at(0.5, 0.5), kLevel, 0, 0));
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    m_map->placeCamera(camera);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    auto askedOnce = [&](size_t times) {
        return std::all_of(visible.begin(), visible.end(), [&](const std::string& key) {
            return requestsFor(m_service->serverOutput(), key) == times &&
                   requestsFor(m_service->serverOutput(), key.substr(0, kLevel - 1)) == times;
        });
    };
    EXPECT_TRUE(waitFor([&] { return askedOnce(1); })) << m_service->serverOutput();

    // Cleared caches forget what the service lacks: asked for once more.
    qiv::CacheController::clearMemory();
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    EXPECT_TRUE(waitFor([&] { return askedOnce(2); })) << m_service->serverOutput();
}

TEST_F(FrameTileRenderTest, TiltAndBearingPutAPlaceWhereTheCameraSaysItIs) {
    // A building square a little off the tile's centre, land all around.
    const CameraPosition camera(kTile.at(0.5, 0.5), kLevel, 40, 30);
    const auto tiles = tilesFor(keysOf(visibleKeys(camera)), [](FixtureTile& tile) {
        tile.fill("land");
        if (tile.quadKey() == kTileKey)
            tile.area("building", kTile.x(0.55), kTile.y(0.35), kTile.x(0.65), kTile.y(0.45));
    });
    startMap(tiles);
    m_map->placeCamera(camera);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);

    // Tilt and bearing move the square well away from where a north-up,
    // untilted view has it, so only a frame that applies them finds it.
    const Point building = screenOf(kTile.at(0.6, 0.4));
    const Point northUp = screenWithout(camera, kTile.at(0.6, 0.4));
    ASSERT_GT(std::hypot(building.x - northUp.x, building.y - northUp.y), 40.0)
        << building.toString() << " " << northUp.toString();
    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.6, 0.4)), dayArea("building")))
        << "at " << building.toString();
    for (const LatLng& around : {kTile.at(0.5, 0.4), kTile.at(0.7, 0.4), kTile.at(0.6, 0.3),
                                 kTile.at(0.6, 0.5)}) {
        EXPECT_TRUE(nearColour(pixelOf(around), dayArea("land"))) << "at " << screenOf(around).toString();
    }
}

TEST_F(FrameTileRenderTest, SwitchingTheDesignSetRecoloursTheNextFrame) {
    // One tile of land with a primary road across it; every other tile is
    // empty, so the background shows there. The view is on the tile's east
    // edge: the tile on the left, an empty one on the right.
    const CameraPosition camera(kTile.at(1, 0.5), kLevel, 0, 0);
    const auto tiles = tilesFor(keysOf(visibleKeys(camera)), [](FixtureTile& tile) {
        if (tile.quadKey() != kTileKey) return;
        tile.fill("land").line("road_primary", {{kTile.x(0), kTile.y(0.5)}, {kTile.x(1), kTile.y(0.5)}});
    });
    startMap(tiles);
    m_map->placeCamera(camera);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);
    const LatLng onRoad = kTile.at(0.8, 0.5);
    const LatLng offRoad = kTile.at(0.8, 0.7);
    const LatLng empty = kTile.at(1.2, 0.5);
    EXPECT_TRUE(lineOf(dayRoad("road_primary"), onRoad, Runs::EastWest));
    EXPECT_TRUE(nearColour(pixelOf(offRoad), dayArea("land")));
    EXPECT_TRUE(nearColour(pixelOf(empty), dayBackground()));

    m_map->engine().setDesignFileName("night");
    m_map->engine().drawMap();
    EXPECT_TRUE(lineOf(nightRoad("road_primary"), onRoad, Runs::EastWest));
    EXPECT_TRUE(nearColour(pixelOf(offRoad), nightArea("land")));
    EXPECT_TRUE(nearColour(pixelOf(empty), nightBackground()));
}

TEST_F(FrameTileRenderTest, DesignDepthOrdersAreasAndLinesWhateverTheRecordOrder) {
    // Record order is the reverse of the design order everywhere: the park
    // comes after the building it covers, the residential road after the
    // primary road it crosses, and the areas after the line over them.
    const CameraPosition camera(kTile.at(0.5, 0.5), kLevel, 0, 0);
    const auto tiles = tilesFor(keysOf(visibleKeys(camera)), [](FixtureTile& tile) {
        if (tile.quadKey() != kTileKey) return;
        tile.line("road_primary", {{kTile.x(0), kTile.y(0.7)}, {kTile.x(1), kTile.y(0.7)}})
            .line("road_residential", {{kTile.x(0.35), kTile.y(1)}, {kTile.x(0.35), kTile.y(0)}})
            .area("building", kTile.x(0.55), kTile.y(0.35), kTile.x(0.75), kTile.y(0.55))
            .area("park", kTile.x(0.5), kTile.y(0.3), kTile.x(0.8), kTile.y(0.6))
            .area("land", kTile.x(0), kTile.y(0), kTile.x(1), kTile.y(1));
    });
    startMap(tiles);
    m_map->placeCamera(camera);
    ASSERT_EQ(m_map->drawUntilComplete(kFrameSeconds).status, qiv::VeltarEngine::kFrameComplete);

    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.65, 0.45)), dayArea("building"))) << "building under the park";
    EXPECT_TRUE(nearColour(pixelOf(kTile.at(0.52, 0.32)), dayArea("park"))) << "park under the land";
    EXPECT_TRUE(lineOf(dayRoad("road_primary"), kTile.at(0.35, 0.7), Runs::EastWest))
        << "primary road under the residential road at their crossing";
    EXPECT_TRUE(lineOf(dayRoad("road_residential"), kTile.at(0.35, 0.4), Runs::NorthSouth))
        << "road under the land";
}
