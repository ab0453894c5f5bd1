#ifndef TOLKMAPS_BENCH_FRAMERUN_H
#define TOLKMAPS_BENCH_FRAMERUN_H

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "BenchKit.h"
#include "MapSnapshot.h"

// The sample at `fraction` (0 to 1) of the sorted samples.
inline double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t index = static_cast<size_t>(fraction * (samples.size() - 1) + 0.5);
    return samples[index];
}

// Milliseconds that one drawMap and the GL work it queued take.
inline double timedFrame(tolkmaps::headless::MapSnapshot& snapshot, int* status = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const int answer = snapshot.engine().drawMap();
    glFinish();
    if (status != nullptr) *status = answer;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds of CPU the calling thread has used so far.
inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The last frame's GL calls and label placement as counters.
inline void reportFrameStatistics(benchmark::State& state, const qiv::VeltarEngine::FrameStatistics& frame) {
    state.counters["draw_calls"] = static_cast<double>(frame.drawCalls);
    state.counters["program_binds"] = static_cast<double>(frame.programBinds);
    state.counters["texture_binds"] = static_cast<double>(frame.textureBinds);
    state.counters["toggles"] = static_cast<double>(frame.capabilityToggles);
    state.counters["labels_placed"] = static_cast<double>(frame.labelsPlaced);
    state.counters["placements_reused"] = frame.labelPlacementsReused;
}

// Frames of a warmed view at `camera`: every tile and label atlas in memory,
// the tile drawables cached. Each iteration is drawMap and glFinish, so that
// the time includes the rasterization; the median and 95th percentile go
// into the counters, with the drawing thread's CPU time in drawMap (median)
// and the last frame's GL calls and label placement.
inline void measureWarmedFrames(benchmark::State& state, int width, int height, const qiv::CameraPosition& camera) {
    BenchKit& kit = BenchKit::get(width, height);
    if (kit.status() != 0) {
        state.SkipWithError(kit.error().c_str());
        return;
    }
    tolkmaps::headless::MapSnapshot snapshot("frame-bench", width, height);
    if (snapshot.initialize("day") != 0) {
        state.SkipWithError("initializeMap failed");
        return;
    }
    snapshot.placeCamera(camera);
    if (snapshot.drawUntilComplete(120.0).status != 0) {
        state.SkipWithError("the view did not complete within 120 s");
        return;
    }
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    for (auto _ : state) {
        const double cpuBefore = threadCpuMilliseconds();
        const double elapsed = timedFrame(snapshot);
        cpuMilliseconds.push_back(threadCpuMilliseconds() - cpuBefore);
        state.SetIterationTime(elapsed / 1000.0);
        milliseconds.push_back(elapsed);
    }
    state.counters["median_ms"] = percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = percentile(milliseconds, 0.95);
    state.counters["cpu_median_ms"] = percentile(cpuMilliseconds, 0.5);
    reportFrameStatistics(state, snapshot.engine().lastFrameStatistics());
}

#endif
