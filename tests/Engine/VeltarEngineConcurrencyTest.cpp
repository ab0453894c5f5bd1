#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AuthManager.h"
#include "CacheController.h"
#include "GLTestContext.h"
#include "InProcessMapService.h"
#include "Initializer.h"
#include "SampleTiles.h"
#include "ScratchDirectory.h"
#include "TlsTestServer.h"
#include "VeltarEngine.h"

using namespace tolkmaps::service;

using qiv::AuthManager;
using qiv::CacheController;
using qiv::CameraPosition;
using qiv::Initializer;
using qiv::LatLng;
using qiv::Point;
using qiv::VeltarEngine;

namespace {

const int kMapSide = 512;
const Point kCentre(kMapSide / 2, kMapSide / 2);

// A store of every tile of levels 1 .. `deepest`, small tiles.
InProcessMapService::Options storeUpTo(int deepest) {
    InProcessMapService::Options options;
    options.quadKeys.clear();
    for (int level = 1; level <= deepest; ++level) {
        for (const std::string& key : SampleTiles::keysOfLevel(level)) options.quadKeys.push_back(key);
    }
    options.lines = 1;
    options.pointsPerLine = 4;
    return options;
}

int startUp(const InProcessMapService& service, const std::string& cacheDir) {
    Initializer::m_setting.configHost = service.host();
    return Initializer::initialize(service.host(), service.account().consumerKey,
                                   service.account().consumerSecret, "", cacheDir, "", service.caFile(), 160,
                                   1, "");
}

// Draws until a frame is complete or `seconds` pass; the last answer.
int drawUntilComplete(VeltarEngine& engine, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int answer = engine.drawMap();
    while (answer == VeltarEngine::kFrameIncomplete && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        answer = engine.drawMap();
    }
    return answer;
}

std::unique_ptr<VeltarEngine> mapOf(const std::string& id, const std::string& design,
                                    const CameraPosition& view) {
    auto engine = std::make_unique<VeltarEngine>(id);
    if (engine->initializeMap(design) != 0) return nullptr;
    engine->setWindowSize(kMapSide, kMapSide);
    engine->setPosition(view, 0, 0, kCentre);
    return engine;
}

// Views over several places and levels, flat and tilted.
const std::vector<CameraPosition> kViews{
    CameraPosition(LatLng(35.68, 139.77), 5.2, 0, 0),  CameraPosition(LatLng(51.5, -0.1), 4.6, 50, 30),
    CameraPosition(LatLng(-33.9, 151.2), 5.8, 60, 200), CameraPosition(LatLng(40.7, -74.0), 3.3, 0, 0),
    CameraPosition(LatLng(0.0, 0.0), 5.0, 45, 90),
};

// A login endpoint that holds each request until released (at most a
// minute, so that a frozen frame fails the test instead of hanging it).
class StallingLogin {
public:
    TlsTestServer::Answer operator()(const std::string&) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_inside = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
        m_inside = false;
        TlsTestServer::Answer answer;
        answer.body =
            R"({"status": {"code": "success", "text": "OK"}, "result": {"service_id": "S", "division": 12, "cache": 64}})";
        return answer;
    }
    bool waitUntilInside() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_inside; });
    }
    bool inside() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inside;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_released = false;
};

class EngineConcurrencyTest : public GLTest {
protected:
    void TearDown() override {
        CacheController::setMemoryCapacity(qiv::MemoryCache::DEFAULT_CAPACITY);
        CacheController::clearMemory();
        CacheController::setEnabled(false);
        GLTest::TearDown();
    }
};

}  // namespace

// Two maps draw on this thread while their workers store far more tiles than
// a shrunken memory cache holds (views listing more keys than it, ancestors
// prefetched), and other threads move the cameras, switch designs, empty the
// memory and resize it. No frame may read a freed tile; once the cache is
// large again every map completes its view.
TEST_F(EngineConcurrencyTest, FramesSurviveEvictionsClearsAndReconfigurationFromOtherThreads) {
    InProcessMapService service(storeUpTo(5));
    ScratchDirectory cache;
    ASSERT_EQ(startUp(service, cache.path()), Initializer::kReady);
    std::vector<std::unique_ptr<VeltarEngine>> engines;
    for (const char* id : {"stress-a", "stress-b"}) {
        engines.push_back(mapOf(id, "", kViews[0]));
        ASSERT_NE(engines.back(), nullptr);
    }
    CacheController::setMemoryCapacity(6);
    ASSERT_GT(engines[0]->getVisibleQuadKeys().size(), 6u) << "the view must list more keys than the cache holds";

    std::atomic<bool> done{false};
    std::vector<std::thread> others;
    others.emplace_back([&] {
        std::mt19937 random(7);
        while (!done) {
            for (auto& engine : engines) engine->setPosition(kViews[random() % kViews.size()], 0, 0, kCentre);
            engines[random() % engines.size()]->setDesignFileName(random() % 2 ? "labels" : "");
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    others.emplace_back([&] {
        for (int round = 0; !done; ++round) {
            if (round % 4 == 0) CacheController::clearMemory();
            CacheController::setMemoryCapacity(2 + round % 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int frames = 0;
    int unexpected = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        for (auto& engine : engines) {
            const int answer = engine->drawMap();
            if (answer != VeltarEngine::kFrameComplete && answer != VeltarEngine::kFrameIncomplete) ++unexpected;
            ++frames;
        }
    }
    done = true;
    for (std::thread& other : others) other.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_GT(frames, 10);

    CacheController::setMemoryCapacity(qiv::MemoryCache::DEFAULT_CAPACITY);
    for (auto& engine : engines) EXPECT_EQ(drawUntilComplete(*engine, 60), VeltarEngine::kFrameComplete);
}

// A login renewal whose service stalls far longer than a frame: the check
// that starts it returns at once, and frames keep drawing from the caches
// while the renewal still waits on the service.
TEST_F(EngineConcurrencyTest, FramesKeepDrawingFromTheCachesWhileALoginRenewalStalls) {
    InProcessMapService service;
    ScratchDirectory cache;
    ASSERT_EQ(startUp(service, cache.path()), Initializer::kReady);
    auto engine = mapOf("stall", "", CameraPosition(LatLng(35.68, 139.77), 2.5, 0, 0));
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(drawUntilComplete(*engine, 60), VeltarEngine::kFrameComplete);

    StallingLogin login;
    ScratchDirectory serverDir;
    TlsTestServer server(serverDir.path(), [&](const std::string& target) { return login(target); });
    ASSERT_TRUE(server.isRunning());
    AuthManager::setParams(server.baseUrl() + "/auth", "key", "secret", 24.0, server.caFile(), "");
    // A tile answer dated long after the last login.
    EXPECT_EQ(AuthManager::checkAuth(AuthManager::m_lastTM + 48 * 3600), 0);
    ASSERT_TRUE(login.waitUntilInside());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine->drawMap(), VeltarEngine::kFrameComplete);
    EXPECT_TRUE(login.inside()) << "the frames returned while the renewal was still waiting";
    login.release();
    AuthManager::waitForRenewal();
    EXPECT_EQ(AuthManager::getStatus(), 0);
}

// Start-up runs again, against another service, while two maps draw and
// their atlas workers run. Nothing either reads is freed under it, and the
// next frames use what the new start-up found: with the first service gone
// and memory emptied, the maps complete from the second one.
TEST_F(EngineConcurrencyTest, StartUpRunsAgainWhileTwoMapsDrawAndAtlasWorkersRun) {
    auto first = std::make_unique<InProcessMapService>(storeUpTo(3));
    InProcessMapService second(storeUpTo(3));
    ScratchDirectory firstCache;
    ScratchDirectory secondCache;
    ASSERT_EQ(startUp(*first, firstCache.path()), Initializer::kReady);
    const auto firstStartup = Initializer::current();
    std::vector<std::unique_ptr<VeltarEngine>> engines;
    for (const char* id : {"restart-a", "restart-b"}) {
        engines.push_back(mapOf(id, "labels", kViews[3]));
        ASSERT_NE(engines.back(), nullptr);
    }

    std::atomic<bool> restarted{false};
    int restartStatus = -1;
    std::thread restart([&] {
        restartStatus = startUp(second, secondCache.path());
        restarted = true;
    });
    int frames = 0;
    while (!restarted || frames < 20) {
        for (auto& engine : engines) {
            engine->setPosition(kViews[frames % kViews.size()], 0, 0, kCentre);
            engine->drawMap();
            ++frames;
        }
    }
    restart.join();
    ASSERT_EQ(restartStatus, Initializer::kReady);
    ASSERT_NE(Initializer::current(), firstStartup);

    first.reset();
    CacheController::clearMemory();
    for (auto& engine : engines) {
        engine->setPosition(kViews[3], 0, 0, kCentre);
        EXPECT_EQ(drawUntilComplete(*engine, 60), VeltarEngine::kFrameComplete);
    }
}
