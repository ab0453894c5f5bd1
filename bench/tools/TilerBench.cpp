// Speed of the tiler on the demo inputs: reading a city's vector tiles
// (features/s, repeats joined), cutting features into tiles (features/s and
// tiles/s) and encoding the tiles (tiles/s and bytes).

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "ProgressBar.h"
#include "Recipe.h"
#include "TileEncoder.h"
#include "Tiler.h"
#include "VectorTileSet.h"

using namespace tolkmaps::tiler;

namespace {

// System-installed shapefiles. Each benchmark checks that its input is readable and skips instead
// of failing when it is not.
const char* const kPlaces = "/usr/share/magics/10m/ne_10m_populated_places_simple.shp";
const char* const kLakes = "/usr/share/gnudatalanguage/resource/maps/high/ne_10m_lakes.shp";
const char* const kRoads = "/usr/share/plplot5.15.0/ss/ss64ne_Road_Centreline.shp";
// A directory of .mvt files under the source tree, read by BM_ReadCityBuildings.
const std::string kMontevideo = std::string(TOLKMAPS_SOURCE_DIR) + "/data/demo/src/osm-qa-montevideo";

// Splices "source": "bench" in front of the layer's "input" key and wraps the layer in a one-layer
// recipe. That recipe has the language "jpn" and an attribution under that source. The layer text
// must contain "input" in quotes, or find answers npos and insert throws std::out_of_range.
Recipe recipeFor(const std::string& layer) {
    std::string sourced = layer;
    sourced.insert(sourced.find("\"input\""), "\"source\": \"bench\", ");
    return Recipe::parse("{\"service_id\": \"bench\", \"languages\": [\"jpn\"], \"designs\": \"designs\",\n"
                         "\"attributions\": {\"bench\": \"Natural Earth; Ordnance Survey\"},\n"
                         "\"layers\": [" + sourced + "]}",
                         "bench.json");
}

// Each iteration parses the recipe and builds a new tiler, so reading the input is timed together
// with cutting.
void cut(benchmark::State& state, const char* input, const std::string& layer) {
    if (access(input, R_OK) != 0) return state.SkipWithError("demo input not installed (scripts/demo-data)");
    int64_t features = 0;
    int64_t tiles = 0;
    for (auto _ : state) {
        ProgressBar quiet(false);
        Tiler tiler(recipeFor(layer), quiet);
        tiler.cut();
        // Totals add up over all iterations. kIsRate below divides them by the total run time, so
        // 3 iterations of 7000 features in 1.5 s report 14000 features/s.
        features += tiler.stats().featuresRead;
        tiles += static_cast<int64_t>(tiler.tiles().size());
    }
    state.counters["features/s"] = benchmark::Counter(static_cast<double>(features), benchmark::Counter::kIsRate);
    state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kIsRate);
}

// Runs on point features; the benchmarks differ only in input and layer settings.
void BM_CutPlaceLabels(benchmark::State& state) {
    cut(state, kPlaces,
        std::string("{\"input\": \"") + kPlaces +
            "\", \"category\": \"place_town\", \"section\": \"points\", \"levels\": [2, 10], "
            "\"labels\": {\"jpn\": \"name\"}, \"rank\": \"scalerank\", \"rank_level_offset\": 2}");
}
BENCHMARK(BM_CutPlaceLabels)->Unit(benchmark::kMillisecond);

void BM_CutLakeAreas(benchmark::State& state) {
    cut(state, kLakes,
        std::string("{\"input\": \"") + kLakes +
            "\", \"category\": \"lake\", \"section\": \"background\", \"levels\": [4, 7], \"simplify\": 1}");
}
BENCHMARK(BM_CutLakeAreas)->Unit(benchmark::kMillisecond);

void BM_CutRoadLines(benchmark::State& state) {
    cut(state, kRoads,
        std::string("{\"input\": \"") + kRoads + "\", \"category\": \"road_primary\", \"section\": \"ground\", "
                                                 "\"levels\": [10, 18]}");
}
BENCHMARK(BM_CutRoadLines)->Unit(benchmark::kMillisecond);

// Every building of Montevideo's eight tiles, the parts that the tiles
// repeat joined into one.
void BM_ReadCityBuildings(benchmark::State& state) {
    if (access(kMontevideo.c_str(), R_OK) != 0) return state.SkipWithError("city tiles not installed (scripts/demo-data)");
    // Made once and shared by every iteration's tile set, so only building the tile set is timed.
    GeosContext geos;
    int64_t features = 0;
    int64_t joined = 0;
    for (auto _ : state) {
        VectorTileSet tiles(kMontevideo + "/*.mvt", "osm", "building IS NOT NULL", geos);
        // The feature count feeds features/s, and joinedRepeats feeds the per-iteration "joined"
        // counter.
        features += tiles.count();
        joined += tiles.joinedRepeats();
    }
    state.counters["features/s"] = benchmark::Counter(static_cast<double>(features), benchmark::Counter::kIsRate);
    // kAvgIterations divides the total by the iteration count, giving repeats joined per read.
    state.counters["joined"] = benchmark::Counter(static_cast<double>(joined), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadCityBuildings)->Unit(benchmark::kMillisecond);

void BM_EncodeLakeTiles(benchmark::State& state) {
    // Cutting happens once here, outside the timed loop, so only encoding is measured.
    if (access(kLakes, R_OK) != 0) return state.SkipWithError("demo input not installed (scripts/demo-data)");
    ProgressBar quiet(false);
    Tiler tiler(recipeFor(std::string("{\"input\": \"") + kLakes +
                          "\", \"category\": \"lake\", \"section\": \"background\", \"levels\": [4, 6]}"),
                quiet);
    tiler.cut();
    // Built with the same language as the recipe.
    const TileEncoder encoder({"jpn"});
    int64_t tiles = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        // Every iteration encodes the whole tile set. The counters add up across iterations for
        // the rates.
        for (const auto& tile : tiler.tiles()) {
            const std::string record = encoder.encode(tile.first, tile.second);
            bytes += static_cast<int64_t>(record.size());
            ++tiles;
        }
    }
    state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kIsRate);
    // Total encoded bytes; the library reports them as bytes per second.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_EncodeLakeTiles)->Unit(benchmark::kMillisecond);

}  // namespace
