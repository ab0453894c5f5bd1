// Saving the demo's Montevideo region (levels 12 to 16) for offline use
// against the map service on loopback: tiles and bytes a second, from a cold
// disk cache (every tile fetched through the batched tile requests and
// stored pinned). Needs the demo store (scripts/demo-data); without it the
// benchmark says so in its label and measures nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "CacheController.h"
#include "KitStart.h"
#include "OfflineRegions.h"
#include "ScratchDirectory.h"
#include "StoreService.h"

namespace {

qiv::OfflineRegionDefinition montevideo() {
    qiv::OfflineRegionDefinition definition;
    definition.name = "Montevideo";
    definition.southWest = qiv::LatLng(-34.94, -56.34);
    definition.northEast = qiv::LatLng(-34.81, -55.98);
    definition.minLevel = 12;
    definition.maxLevel = 16;
    return definition;
}

// The kit started against the demo store once for the program.
struct DemoKit {
    DemoKit() : service(kDemoStore) {
        status = KitStart::start(KitStart::against(service, 160), cache.path());
    }
    StoreService service;
    ScratchDirectory cache;
    int status = -1;
};

// Saves the region and waits until it is done; false after 10 minutes.
bool saveAndWait(qiv::OfflineRegions& regions, qiv::OfflineRegion* done) {
    const int64_t id = regions.add(montevideo(), nullptr);
    if (id < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (regions.find(id, done) && done->state == qiv::OfflineRegionState::Done) {
            regions.remove(id);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void BM_SaveMontevideoRegion(benchmark::State& state) {
    if (!std::filesystem::exists(kDemoStore)) {
        for (auto _ : state) {
        }
        state.SetLabel("no demo store at " + kDemoStore);
        return;
    }
    static DemoKit kit;
    if (kit.status != 0) {
        state.SkipWithError(("start-up status " + std::to_string(kit.status)).c_str());
        return;
    }
    qiv::OfflineRegions regions;
    uint64_t tiles = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qiv::CacheController::clearLocalDraw();  // cold: every tile is fetched
        state.ResumeTiming();
        qiv::OfflineRegion done;
        if (!saveAndWait(regions, &done)) {
            state.SkipWithError("the region did not download within 10 minutes");
            return;
        }
        tiles += done.tilesTotal;
        bytes += done.bytes;
    }
    state.counters["tiles_per_second"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kIsRate);
    state.counters["bytes_per_second"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_SaveMontevideoRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
