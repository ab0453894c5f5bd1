// Time from the start-up sequence to the first frame that finds every visible
// tile of a 1024x768 view at zoom 15, against the map service on loopback:
// from a cold disk cache (every tile fetched) and from a warm one (every tile
// read from disk; memory emptied before each run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CacheController.h"
#include "GLTestContext.h"
#include "InProcessMapService.h"
#include "Initializer.h"
#include "MapDrawController.h"
#include "ScratchDirectory.h"
#include "VeltarEngine.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kDpi = 160;
const qiv::CameraPosition kView(qiv::LatLng(35.681236, 139.767125), 15, 0, 0);

// The keys the bench's map shows. An engine without start-up draws at the
// reference density, so its window is scaled to cover what the map shows
// at the bench's density.
std::vector<std::string> visibleKeys() {
    const double scale = qiv::MapDrawController::kReferenceDpi / kDpi;
    const int width = static_cast<int>(std::ceil(kWidth * scale));
    const int height = static_cast<int>(std::ceil(kHeight * scale));
    qiv::VeltarEngine engine("bench-keys");
    engine.setWindowSize(width, height);
    engine.setPosition(kView, 0, 0, qiv::Point(width / 2, height / 2));
    return engine.getVisibleQuadKeys();
}

// The map service in this process with a store holding the view's tiles.
InProcessMapService& service() {
    static InProcessMapService instance([] {
        InProcessMapService::Options options;
        options.quadKeys = visibleKeys();
        options.lines = 30;
        options.pointsPerLine = 40;
        return options;
    }());
    return instance;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Start-up, one map, frames until every visible tile is found; the start-up
// share and the frame count go to the counters. Empty when that worked, else
// what failed: start-up, the map, or tiles that did not come within 30 s.
std::string startUpToCompleteFrame(const std::string& cacheDir, benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    qiv::Initializer::m_setting.configHost = service().host();
    const int status = qiv::Initializer::initialize(service().host(), service().account().consumerKey,
                                                    service().account().consumerSecret, "", cacheDir, "",
                                                    service().caFile(), kDpi, 1, "");
    if (status != 0) return "start-up status " + std::to_string(status);
    state.counters["initialize_ms"] = millisecondsSince(start);
    qiv::VeltarEngine engine("bench-engine");
    if (engine.initializeMap("") != 0) return "initializeMap failed";
    engine.setWindowSize(kWidth, kHeight);
    engine.setPosition(kView, 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 1;
    int result = qiv::VeltarEngine::kFrameIncomplete;
    while ((result = engine.drawMap()) != qiv::VeltarEngine::kFrameComplete) {
        if (std::chrono::steady_clock::now() > deadline)
            return "no complete frame within 30 s; last frame answered " + std::to_string(result);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++frames;
    }
    state.counters["frames"] = frames;
    state.counters["to_frame_ms"] = millisecondsSince(start);
    return std::string();
}

// A failed start-up ends the run with an error: once skipped, the state
// takes no more timing calls.
void BM_StartUpToCompleteFrameColdCache(benchmark::State& state) {
    GLTestContext gl(kWidth, kHeight);
    service();
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<ScratchDirectory>();
        qiv::CacheController::clearMemory();
        state.ResumeTiming();
        const std::string error = startUpToCompleteFrame(cache->path(), state);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToCompleteFrameColdCache)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_StartUpToCompleteFrameWarmDiskCache(benchmark::State& state) {
    GLTestContext gl(kWidth, kHeight);
    ScratchDirectory cache;
    qiv::CacheController::clearMemory();
    const std::string priming = startUpToCompleteFrame(cache.path(), state);
    if (!priming.empty()) {
        state.SkipWithError(("priming: " + priming).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        qiv::CacheController::clearMemory();
        state.ResumeTiming();
        const std::string error = startUpToCompleteFrame(cache.path(), state);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_StartUpToCompleteFrameWarmDiskCache)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
