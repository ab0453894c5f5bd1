// The Qt map view in a real window against the real service on the demo
// store: the time from show() to the first complete frame, the frame time
// while panning Montevideo's old town at level 16, and while a pan flung
// by a finger decelerates there (medians reported).
#include <benchmark/benchmark.h>

#include <QSignalSpy>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "DemoKit.h"
#include "QIVMapView.h"
#include "TouchDriver.h"

namespace {

// Moves of a fling: few, long and close together, so that it is fast
// however busy the machine.
constexpr int kFlingSteps = 4;
constexpr int kFlingPauseMs = 1;

void BM_ShowToFirstCompleteFrame(benchmark::State& state) {
    if (!kit()) return state.SkipWithError("no demo store (scripts/demo-data makes it)");
    for (auto _ : state) {
        std::unique_ptr<QIVMapView> map = makeOldTownMap();
        QElapsedTimer clock;
        clock.start();
        if (!showUntilComplete(map.get())) return state.SkipWithError("no complete frame");
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!state.counters.count("first_ms")) state.counters["first_ms"] = seconds * 1e3;
        state.SetIterationTime(seconds);
    }
}
// The first iteration starts the kit and fetches the tiles; later ones
// find them in memory.
BENCHMARK(BM_ShowToFirstCompleteFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PanOldTown(benchmark::State& state) {
    if (!kit()) return state.SkipWithError("no demo store (scripts/demo-data makes it)");
    std::unique_ptr<QIVMapView> map = makeOldTownMap();
    if (!showUntilComplete(map.get())) return state.SkipWithError("no complete frame");
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        // Back and forth across the old town, so the sweep stays on its tiles.
        const double step = (frame++ / kSweepFrames) % 2 == 0 ? -kPanStep : kPanStep;
        QSignalSpy drawn(map.get(), &QIVMapView::frameDrawn);
        map->moveCamera(QIVCameraUpdate::scrollBy(step, 0));
        if (!drawn.wait(kCompleteMs)) return state.SkipWithError("no frame");
        const double milliseconds = drawn.first().at(1).toDouble();
        frames.push_back(milliseconds);
        state.SetIterationTime(milliseconds / 1e3);
    }
    state.counters["median_ms"] = median(frames);
}
BENCHMARK(BM_PanOldTown)->UseManualTime()->Unit(benchmark::kMillisecond);

// One iteration: a finger flings the map across the old town and lifts;
// the frames drawn until the deceleration stops are timed.
void BM_PanDeceleratesOldTown(benchmark::State& state) {
    if (!kit()) return state.SkipWithError("no demo store (scripts/demo-data makes it)");
    std::unique_ptr<QIVMapView> map = makeOldTownMap();
    if (!showUntilComplete(map.get())) return state.SkipWithError("no complete frame");
    std::vector<double> frames;
    TouchDriver finger(map.get());
    const QPointF left(kWidth * 0.2, kHeight * 0.5);
    const QPointF right(kWidth * 0.8, kHeight * 0.5);
    int fling = 0;
    for (auto _ : state) {
        // Back and forth, so the flings stay on the old town's tiles.
        const bool rightwards = fling++ % 2 == 0;
        finger.press({rightwards ? left : right});
        finger.moveTo({rightwards ? right : left}, kFlingSteps, kFlingPauseMs);
        QSignalSpy drawn(map.get(), &QIVMapView::frameDrawn);
        QSignalSpy moved(map.get(), &QIVMapView::cameraChanged);
        finger.release();
        // The deceleration has stopped once the camera rests for a while.
        while (moved.wait(200)) {
        }
        double total = 0.0;
        for (const QList<QVariant>& frame : drawn) {
            frames.push_back(frame.at(1).toDouble());
            total += frame.at(1).toDouble();
        }
        state.SetIterationTime(total / 1e3);
    }
    if (frames.empty()) return state.SkipWithError("no frame while decelerating");
    state.counters["median_ms"] = median(frames);
    state.counters["frames_per_fling"] =
        benchmark::Counter(double(frames.size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PanDeceleratesOldTown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
