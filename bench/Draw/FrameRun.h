#ifndef TOLKMAPS_BENCH_FRAMERUN_H
#define TOLKMAPS_BENCH_FRAMERUN_H

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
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

// Frames of a warmed view at `camera`: every tile and label atlas in memory,
// the tile drawables cached. Each iteration is drawMap and glFinish, so that
// the time includes the rasterization; the median and 95th percentile go
// into the counters.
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
    for (auto _ : state) {
        const double elapsed = timedFrame(snapshot);
        state.SetIterationTime(elapsed / 1000.0);
        milliseconds.push_back(elapsed);
    }
    state.counters["median_ms"] = percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = percentile(milliseconds, 0.95);
}

#endif
