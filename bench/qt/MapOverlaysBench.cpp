// The Qt map view over Montevideo's old town at level 16 with 1,000
// polylines and 1,000 markers on it: the engine's frame time and the whole
// step (frame and marker placement) while panning, medians reported.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "DemoKit.h"
#include "QIVMapView.h"
#include "QIVMarker.h"
#include "QIVMutablePath.h"
#include "QIVPolyline.h"

namespace {

// 1,000 lines of 6 points give 6,000 line coordinates on the map.
constexpr int kPolylines = 1000;
constexpr int kMarkers = 1000;
constexpr int kPointsPerLine = 6;
// Degrees around the old town's centre the objects spread over.
constexpr double kSpread = 0.004;

// Objects of the old town, each at a place drawn from a fixed seed.
class OldTownObjects {
public:
    // Seed 19 gives the same layout every run. Lines start within kSpread (0.004 degrees) of the
    // centre, and each next point moves at most kSpread / 8 (0.0005 degrees) in each direction;
    // markers sit within 0.0005 degrees of the centre. Lines draw from the generator before
    // markers, so changing kPolylines moves the markers too.
    explicit OldTownObjects(QIVMapView* map) {
        std::mt19937 random(19);
        std::uniform_real_distribution<double> offset(-kSpread, kSpread);
        const QGeoCoordinate centre = kOldTown.target();
        const auto near = [&](const QGeoCoordinate& from) {
            return QGeoCoordinate(from.latitude() + offset(random) / 8, from.longitude() + offset(random) / 8);
        };
        for (int line = 0; line < kPolylines; ++line) {
            QIVMutablePath path;
            QGeoCoordinate point(centre.latitude() + offset(random), centre.longitude() + offset(random));
            for (int n = 0; n < kPointsPerLine; ++n) {
                path.addCoordinate(point);
                point = near(point);
            }
            m_lines.emplace_back(QIVPolyline::polylineWithPath(path));
            m_lines.back()->setStrokeWidth(4);
            m_lines.back()->setMap(map);
        }
        for (int marker = 0; marker < kMarkers; ++marker) {
            m_markers.emplace_back(QIVMarker::markerWithPosition(near(centre)));
            m_markers.back()->setTitle(QStringLiteral("Marker %1").arg(marker));
            m_markers.back()->setMap(map);
        }
    }

private:
    // The vectors own the overlays. In the benchmark, objects is declared after map, so the
    // overlays are destroyed before the map.
    std::vector<std::unique_ptr<QIVPolyline>> m_lines;
    std::vector<std::unique_ptr<QIVMarker>> m_markers;
};

void BM_PanOldTownWithOverlays(benchmark::State& state) {
    if (!kit()) return state.SkipWithError("no demo store (scripts/demo-data makes it)");
    std::unique_ptr<QIVMapView> map = makeOldTownMap();
    OldTownObjects objects(map.get());
    if (!showUntilComplete(map.get())) return state.SkipWithError("no complete frame");
    std::vector<double> frames;
    std::vector<double> steps;
    int frame = 0;
    for (auto _ : state) {
        // Frames 0 to 39 pan by -12 pixels and frames 40 to 79 by +12, so the camera sweeps 480
        // pixels back and forth and stays over the old town.
        const double step = (frame++ / kSweepFrames) % 2 == 0 ? -kPanStep : kPanStep;
        // The spy is made before moveCamera, so it catches a frameDrawn signal that arrives while
        // wait runs.
        QSignalSpy drawn(map.get(), &QIVMapView::frameDrawn);
        QElapsedTimer clock;
        clock.start();
        map->moveCamera(QIVCameraUpdate::scrollBy(step, 0));
        if (!drawn.wait(kCompleteMs)) return state.SkipWithError("no frame");
        // nsecsElapsed / 1e6 gives milliseconds; SetIterationTime takes seconds, hence the further
        // / 1e3 (8 ms becomes 0.008 s).
        steps.push_back(clock.nsecsElapsed() / 1e6);
        // The second argument of the first frameDrawn signal goes into frames, whose median
        // becomes frame_median_ms.
        frames.push_back(drawn.first().at(1).toDouble());
        state.SetIterationTime(steps.back() / 1e3);
    }
    state.counters["frame_median_ms"] = median(frames);
    state.counters["step_median_ms"] = median(steps);
}
BENCHMARK(BM_PanOldTownWithOverlays)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
