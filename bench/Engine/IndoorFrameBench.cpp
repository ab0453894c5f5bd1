// Frame time at level 17 over a building with floors, indoor floors on and
// off. By default the kit serves a generated store and a five-floor building
// at West Oakland's post office; TOLKMAPS_INDOOR_DATA names a data folder
// (its "tiles.sqlite" served, its "detail/" files read, e.g. data/demo) and
// TOLKMAPS_INDOOR_AT "LAT,LNG" the building to centre on.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FrameRun.h"
#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "IndoorMapFixture.h"

using tolkmaps::headless::MapSnapshot;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

qiv::LatLng buildingCentre() {
    const char* at = std::getenv("TOLKMAPS_INDOOR_AT");
    if (!at) return qiv::LatLng(37.80524, -122.30068);
    const std::string text(at);
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return qiv::LatLng(37.80524, -122.30068);
    return qiv::LatLng(std::atof(text.substr(0, comma).c_str()), std::atof(text.substr(comma + 1).c_str()));
}

// One kit, its GL surface and its map for the whole program.
struct IndoorBench {
    IndoorBench()
        : context(kWidth, kHeight),
          kit(buildingCentre(), kWidth, kHeight, std::getenv("TOLKMAPS_INDOOR_DATA") ? std::getenv("TOLKMAPS_INDOOR_DATA") : ""),
          map("indoor-bench", kWidth, kHeight),
          ready(context.isValid() && kit.status() == 0 && map.initialize("day") == 0) {}
    GLTestContext context;
    IndoorMapFixture kit;
    MapSnapshot map;
    bool ready;
};

IndoorBench& bench() {
    static IndoorBench instance;
    return instance;
}

void BM_IndoorFrame(benchmark::State& state, bool indoor) {
    IndoorBench& b = bench();
    if (!b.ready) {
        state.SkipWithError("the kit did not start");
        return;
    }
    b.map.engine().setIndoorEnabled(indoor);
    b.map.placeCamera(qiv::CameraPosition(buildingCentre(), 17.0, 0.0, 0.0));
    if (b.map.drawUntilComplete(120.0).status != 0) {
        state.SkipWithError("the view did not complete within 120 s");
        return;
    }
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const double elapsed = timedFrame(b.map);
        state.SetIterationTime(elapsed / 1000.0);
        milliseconds.push_back(elapsed);
    }
    state.counters["median_ms"] = percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = percentile(milliseconds, 0.95);
    state.counters["focused_buildings"] = static_cast<double>(b.map.engine().getFocusedBuilding().size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_IndoorFrame, PostOffice17IndoorOn, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndoorFrame, PostOffice17IndoorOff, false)->UseManualTime()->Unit(benchmark::kMillisecond);
