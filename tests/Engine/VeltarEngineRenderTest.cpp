/*
 * Tests how a VeltarEngine frame behaves against one map service and one cache directory, both
 * made once for the whole suite and shared by every test in it. Each test runs the real start-up
 * through startUp, then makes an engine and drives it in this order: initializeMap, setWindowSize,
 * setPosition, then drawMap. Results are checked three ways. Pixels are read back from the GL
 * context. Expected tile keys are worked out from the engine's own visible region by tilesUnder.
 * Fetches are counted in the service's request log by requestsFor. The process-wide memory cache
 * is emptied before each test, so one test's tiles never complete another test's frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CacheController.h"
#include "GLTestContext.h"
#include "Initializer.h"
#include "K7DataCtg.h"
#include "MapServiceFixture.h"
#include "ScratchDirectory.h"
#include "TileBytes.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"
#include "WaitFor.h"

using qiv::CameraPosition;
using qiv::LatLng;
using qiv::Point;
using qiv::UnitConvertor;
using qiv::VeltarEngine;

namespace {
const LatLng kTokyo(35.681236, 139.767125);

// Keys of every level-`level` tile touched by the north-up, untilted view
// whose corners the engine reports.
std::vector<std::string> tilesUnder(const std::array<LatLng, 4>& region, int level) {
    double west = 0, south = 0, east = 0, north = 0;
    UnitConvertor::Latlng2FourByte(region[1], &west, &south);  // near-left
    UnitConvertor::Latlng2FourByte(region[3], &east, &north);  // far-right
    const double side = UnitConvertor::getQuadSize(level);
    std::vector<std::string> keys;
    for (int tx = int(west / side); tx <= int(east / side); ++tx) {
        for (int ty = int(south / side); ty <= int(north / side); ++ty) {
            keys.push_back(
                UnitConvertor::FourByte2QuadKey(level, (tx + 0.5) * side, (ty + 0.5) * side));
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Fills the colour buffer with opaque red before a frame. A later read of transparent black then
// shows that drawMap cleared the buffer itself, rather than leaving old contents in place.
void fillWithRed() {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Frames after a real start-up against the map service, whose store holds
// every level-2 tile and a few deeper ones.
class EngineFrameTest : public GLTest {
protected:
    // The suite shares one service and one scratch cache through raw static pointers.
    // TearDownTestSuite deletes them.
    static void SetUpTestSuite() {
        s_service = new MapServiceFixture();
        s_cache = new ScratchDirectory();
    }
    static void TearDownTestSuite() {
        // The memory cache is emptied and the cache is switched off before the service and the
        // cache directory are deleted. Later suites in the same process then do not find entries
        // that point at them.
        qiv::CacheController::clearMemory();
        qiv::CacheController::setEnabled(false);
        delete s_service;
        delete s_cache;
    }
    // Runs start-up with the account's secret, or a wrong one.
    static int startUp(bool rightSecret = true) {
        // The configuration host is set to the fixture's host before initialize runs, so the
        // configuration is fetched from the same service.
        qiv::Initializer::m_setting.configHost = s_service->host();
        const MapServiceFixture& service = *s_service;
        return qiv::Initializer::initialize(
            service.host(), service.account().consumerKey,
            service.account().consumerSecret + (rightSecret ? "" : "x"), "", s_cache->path(), "",
            service.caFile(), 160, 1, "");
    }
    void SetUp() override {
        GLTest::SetUp();
        // Tiles held in memory by an earlier test would let this test's frames report complete
        // without any fetch, so they are dropped first.
        qiv::CacheController::clearMemory();
    }
    // Tile requests the service logged for `key`.
    static int requestsFor(const std::string& key) {
        const std::string log = s_service->serverOutput();
        int count = 0;
        for (const std::string& pattern : {"&quad=" + key + "&", "&quad=" + key + " "}) {
            for (size_t at = log.find(pattern); at != std::string::npos; at = log.find(pattern, at + 1)) ++count;
        }
        return count;
    }

    static MapServiceFixture* s_service;
    static ScratchDirectory* s_cache;
};
MapServiceFixture* EngineFrameTest::s_service = nullptr;
ScratchDirectory* EngineFrameTest::s_cache = nullptr;

}  // namespace

// After authentication fails, CheckStatus, initializeMap and drawMap all answer 3. The frame still
// clears the red fill to transparent black, and the centre tile is never requested.
TEST_F(EngineFrameTest, ServiceNotReadyFrameOnlyClearsAndAnswersTheStatus) {
    ASSERT_EQ(startUp(false), qiv::Initializer::kAuthenticationFailed);
    VeltarEngine engine("render-engine");
    EXPECT_EQ(engine.CheckStatus(), 3);
    EXPECT_EQ(engine.initializeMap(""), 3);
    engine.setWindowSize(kWidth, kHeight);
    engine.setPosition(CameraPosition(kTokyo, 15, 0, 0), 0, 0, Point(kWidth / 2, kHeight / 2));
    fillWithRed();
    EXPECT_EQ(engine.drawMap(), 3);
    EXPECT_EQ(gl().readPixel(kWidth / 2, kHeight / 2), (GLTestContext::RGBA{0, 0, 0, 0}));
    EXPECT_EQ(requestsFor(UnitConvertor::LatLng2QuadKey(15, kTokyo)), 0);
}

// The red fill is checked at two opposite corners and at the centre, so a partial clear would be
// caught.
TEST_F(EngineFrameTest, DrawMapClearsAndReportsMissingTiles) {
    ASSERT_EQ(startUp(), 0);
    VeltarEngine engine("render-engine");
    ASSERT_EQ(engine.initializeMap(""), 0);
    engine.setWindowSize(kWidth, kHeight);
    engine.setPosition(CameraPosition(kTokyo, 15, 0, 0), 0, 0, Point(kWidth / 2, kHeight / 2));
    fillWithRed();

    EXPECT_EQ(engine.drawMap(), VeltarEngine::kFrameIncomplete)
        << "the service has no tiles of level 15";
    // No design yet: the frame clears to transparent black.
    for (const Point& p :
         {Point(0, 0), Point(kWidth / 2, kHeight / 2), Point(kWidth - 1, kHeight - 1)}) {
        EXPECT_EQ(gl().readPixel(p.x, p.y), (GLTestContext::RGBA{0, 0, 0, 0})) << p.toString();
    }
    // The frame must leave no pending GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With no camera set, no tile is visible, so nothing can be missing and the frame reports
// complete. It still clears the red fill.
TEST_F(EngineFrameTest, AFrameBeforeAnyCameraHasNothingMissing) {
    ASSERT_EQ(startUp(), 0);
    VeltarEngine engine("render-engine");
    ASSERT_EQ(engine.initializeMap(""), 0);
    engine.setWindowSize(kWidth, kHeight);
    fillWithRed();
    EXPECT_EQ(engine.drawMap(), VeltarEngine::kFrameComplete);
    EXPECT_EQ(gl().readPixel(10, 10), (GLTestContext::RGBA{0, 0, 0, 0}));
}

TEST_F(EngineFrameTest, MovingTheCameraChangesTheVisibleTiles) {
    ASSERT_EQ(startUp(), 0);
    VeltarEngine engine("render-engine");
    ASSERT_EQ(engine.initializeMap(""), 0);
    engine.setWindowSize(kWidth, kHeight);
    const Point centre(kWidth / 2, kHeight / 2);
    engine.setPosition(CameraPosition(kTokyo, 15, 0, 0), 0, 0, centre);
    EXPECT_EQ(engine.drawMap(), VeltarEngine::kFrameIncomplete);
    const std::vector<std::string> atTokyo = engine.getVisibleQuadKeys();
    // The engine's keys must equal the keys computed from its reported corners. This works only
    // because the camera is north-up and untilted.
    EXPECT_EQ(atTokyo, tilesUnder(engine.getVisibleRegion(), 15));
    EXPECT_NE(std::find(atTokyo.begin(), atTokyo.end(), UnitConvertor::LatLng2QuadKey(15, kTokyo)),
              atTokyo.end());

    // Four screen widths (over two tiles) east: none of the old tiles is visible any more.
    const CameraPosition moved =
        engine.setPosition(CameraPosition(kTokyo, 15, 0, 0), 4.0f * kWidth, 0, centre);
    // setPosition returns the camera it settled on. A drag of four window widths east must raise
    // the target's longitude.
    EXPECT_GT(moved.target.longitude, kTokyo.longitude);
    EXPECT_EQ(engine.drawMap(), VeltarEngine::kFrameIncomplete);
    const std::vector<std::string> east = engine.getVisibleQuadKeys();
    EXPECT_EQ(east, tilesUnder(engine.getVisibleRegion(), 15));
    std::vector<std::string> common;
    std::set_intersection(atTokyo.begin(), atTokyo.end(), east.begin(), east.end(),
                          std::back_inserter(common));
    // No level-15 tile is visible both before and after the move.
    EXPECT_TRUE(common.empty());
    EXPECT_NE(std::find(east.begin(), east.end(), UnitConvertor::LatLng2QuadKey(15, moved.target)),
              east.end());

    // One level in: every key is one character longer.
    engine.setPosition(CameraPosition(moved.target, 16.2, 0, 0), 0, 0, centre);
    // At level 16.2 each visible key has 16 characters, so the fractional part of the level is
    // dropped when tiles are chosen.
    for (const std::string& key : engine.getVisibleQuadKeys()) EXPECT_EQ(key.size(), 16u);
}

TEST_F(EngineFrameTest, MissingTilesAreFetchedAndFoundByALaterFrame) {
    ASSERT_EQ(startUp(), 0);
    // The engine is held by a unique_ptr so it can be destroyed partway through the test, before
    // the request log is checked.
    auto engine = std::make_unique<VeltarEngine>("render-engine");
    ASSERT_EQ(engine->initializeMap(""), 0);
    engine->setWindowSize(kWidth, kHeight);
    // Level 2.3 uses level-2 tiles, and the store holds every one of them, so the frame can become
    // complete.
    engine->setPosition(CameraPosition(LatLng(20, 10), 2.3, 0, 0), 0, 0, Point(kWidth / 2, kHeight / 2));
    const std::vector<std::string> visible = engine->getVisibleQuadKeys();
    ASSERT_FALSE(visible.empty());

    EXPECT_EQ(engine->drawMap(), VeltarEngine::kFrameIncomplete);
    // Frames are redrawn until one reports complete. The server output is shown if that never
    // happens.
    ASSERT_TRUE(waitFor([&] { return engine->drawMap() == VeltarEngine::kFrameComplete; }))
        << s_service->serverOutput();
    // Every tile was requested once, however many frames asked for it. The
    // map goes first, so that its workers have received every answer they
    // asked for; the service logs an answer after sending it, so the lines
    // are waited for.
    engine.reset();
    for (const std::string& key : visible) {
        waitFor([&] { return requestsFor(key) != 0; });
        EXPECT_EQ(requestsFor(key), 1) << key;
    }
}

TEST_F(EngineFrameTest, CompleteFramePrefetchesAncestorsTwoAndFourLevelsUp) {
    ASSERT_EQ(startUp(), 0);
    auto engine = std::make_unique<VeltarEngine>("render-engine");
    ASSERT_EQ(engine->initializeMap(""), 0);
    engine->setWindowSize(kWidth, kHeight);
    // At level 5.5 the visible keys have five characters. Their three-character prefixes are the
    // ancestors two levels up, and their one-character prefixes are the ancestors four levels up.
    // For example, "13002" gives "130" and "1".
    engine->setPosition(CameraPosition(kTokyo, 5.5, 0, 0), 0, 0, Point(kWidth / 2, kHeight / 2));
    const std::vector<std::string> visible = engine->getVisibleQuadKeys();
    ASSERT_FALSE(visible.empty());
    // Every visible tile already in memory; one ancestor too, which is not asked for.
    const std::string held = visible.front().substr(0, 3);
    std::vector<std::string> inMemory = visible;
    inMemory.push_back(held);
    for (const std::string& key : inMemory) {
        const std::string bytes = tileBytes(key);
        auto tile = std::make_shared<K7DataCtg>();
        // Each tile is parsed from generated bytes and stored under the service's id. The frame
        // then finds every visible tile in memory.
        ASSERT_TRUE(tile->setBinaryBounded(bytes.data(), bytes.size()));
        qiv::CacheController::putMemory({MapServiceFixture::kServiceId, key}, tile);
    }

    EXPECT_EQ(engine->drawMap(), VeltarEngine::kFrameComplete);
    std::vector<std::string> expected;
    for (const std::string& key : visible) {
        // Many visible tiles share ancestors, so each ancestor is added to the expected list once,
        // and the preloaded one is left out.
        for (const std::string& ancestor : {key.substr(0, 3), key.substr(0, 1)}) {
            if (ancestor != held && std::find(expected.begin(), expected.end(), ancestor) == expected.end())
                expected.push_back(ancestor);
        }
    }
    // The prefetches are queued on the map's workers, which drop what they
    // have not sent when the map goes; so they are waited for while it lives.
    for (const std::string& ancestor : expected)
        EXPECT_TRUE(waitFor([&] { return requestsFor(ancestor) != 0; })) << ancestor << " never requested";
    // The map goes next: its workers have then sent every request they will,
    // so an absent request is absent for good.
    engine.reset();
    for (const std::string& ancestor : expected) EXPECT_EQ(requestsFor(ancestor), 1) << ancestor;
    EXPECT_EQ(requestsFor(held), 0);
    // Visible tiles were already in memory, so a complete frame never requests them.
    for (const std::string& key : visible) EXPECT_EQ(requestsFor(key), 0) << key;
}

// A label atlas is stored only while a cache for its engine and design exists. The cache is made
// by initializeMap with that design and removed when the engine is destroyed.
TEST_F(EngineFrameTest, LabelAtlasCacheLivesWithTheMapThatMadeIt) {
    ASSERT_EQ(startUp(), 0);
    const qiv::StringPair key("day", "0123");
    // One entry and one default image are enough to tell whether a put was kept.
    const std::vector<_TextAtlasInfo> infos{{1, 0, 1, 1, 2, 2, 0}};
    const std::vector<qiv::CacheController::AtlasImage> images(1);
    {
        VeltarEngine engine("atlas-engine");
        ASSERT_EQ(engine.initializeMap(""), 0);
        qiv::CacheController::putMemoryAtlas("atlas-engine", "day", key, &infos, &images);
        // initializeMap("") makes no atlas cache, so this put is dropped.
        EXPECT_FALSE(qiv::CacheController::existAtlas("atlas-engine", "day", key)) << "no design, no cache";
        ASSERT_EQ(engine.initializeMap("day"), 0);
        qiv::CacheController::putMemoryAtlas("atlas-engine", "day", key, &infos, &images);
        EXPECT_TRUE(qiv::CacheController::existAtlas("atlas-engine", "day", key));
    }
    qiv::CacheController::putMemoryAtlas("atlas-engine", "day", key, &infos, &images);
    EXPECT_FALSE(qiv::CacheController::existAtlas("atlas-engine", "day", key)) << "gone with its engine";
}
