// The Qt map view in a real window against the real service on the demo
// store: the time from show() to the first complete frame, and the frame
// time while panning Montevideo's old town at level 16 (median reported).
#include <benchmark/benchmark.h>

#include <QSignalSpy>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "DemoKit.h"
#include "QIVMapView.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCompleteMs = 120000;
// Pixels the camera moves per frame while panning, and frames per sweep.
constexpr double kPanStep = 12.0;
constexpr int kSweepFrames = 40;

std::unique_ptr<QIVMapView> makeMap() {
    auto map = std::make_unique<QIVMapView>(kOldTown);
    map->resize(kWidth, kHeight);
    return map;
}

void BM_ShowToFirstCompleteFrame(benchmark::State& state) {
    if (!kit()) return state.SkipWithError("no demo store (scripts/demo-data makes it)");
    for (auto _ : state) {
        std::unique_ptr<QIVMapView> map = makeMap();
        QSignalSpy complete(map.get(), &QIVMapView::frameComplete);
        QElapsedTimer clock;
        clock.start();
        map->show();
        if (!complete.wait(kCompleteMs)) return state.SkipWithError("no complete frame");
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
    std::unique_ptr<QIVMapView> map = makeMap();
    QSignalSpy complete(map.get(), &QIVMapView::frameComplete);
    map->show();
    if (!complete.wait(kCompleteMs)) return state.SkipWithError("no complete frame");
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
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
}
BENCHMARK(BM_PanOldTown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
