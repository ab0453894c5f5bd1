// The dense cities of the demo store drawn at 1920 x 1080 through EGL, with
// the map service started on the store: warmed frames in Montevideo's old
// town and in Astana, the densest tile's drawables, the placing of a view's
// labels, the resident memory after panning across each city, and the
// frames a pan takes to show a complete view once the tiles it brings in are
// in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CacheController.h"
#include "CoordsManager.h"
#include "DesignController.h"
#include "FrameRun.h"
#include "GLMapObjectOrganizer.h"
#include "K7DataCtg.h"
#include "MapDrawController.h"
#include "TextAtlasCreator.h"
#include "TileStore.h"
#if __has_include("GlyphCache.h")
#include "FontChar.h"

using tolkmaps::headless::MapSnapshot;
#define TOLKMAPS_HAS_GLYPH_CACHE 1
#endif

using namespace qiv;
using namespace tolkmaps::service;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr const char* kStore = TOLKMAPS_SOURCE_DIR "/data/demo/tiles.sqlite";

// Montevideo's old town and the densest part of the Astana data.
constexpr double kMontevideoLat = -34.906, kMontevideoLng = -56.20;
constexpr double kAstanaLat = 51.1638, kAstanaLng = 71.4578;
// The level-16 tiles of each city with the most bytes in the demo store.
constexpr const char* kMontevideoDensest = "0321120202221333";
constexpr const char* kAstanaDensest = "3031203013232022";

CameraPosition camera(double latitude, double longitude, double zoom, double tilt) {
    return CameraPosition(LatLng(latitude, longitude), zoom, tilt, 0.0);
}

// The record at `bytes`, or null when it does not decode.
std::unique_ptr<K7DataCtg> decode(const std::string& bytes) {
    auto record = std::make_unique<K7DataCtg>();
    if (!record->setBinaryBounded(bytes.data(), bytes.size())) return nullptr;
    return record;
}

void BM_DenseDrawMap(benchmark::State& state, double latitude, double longitude, double zoom, double tilt) {
    measureWarmedFrames(state, kWidth, kHeight, camera(latitude, longitude, zoom, tilt));
}
BENCHMARK_CAPTURE(BM_DenseDrawMap, Montevideo16Flat, kMontevideoLat, kMontevideoLng, 16.0, 0.0)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_CAPTURE(BM_DenseDrawMap, Montevideo17Tilt30, kMontevideoLat, kMontevideoLng, 17.0, 30.0)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_CAPTURE(BM_DenseDrawMap, Astana16Tilt30, kAstanaLat, kAstanaLng, 16.0, 30.0)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// A tile of the demo store decoded, with the store's global data (and so
// its design sets) installed.
class StoreTile {
public:
    explicit StoreTile(const std::string& key) {
        TileStore store(kStore, TileStore::Mode::ReadOnly);
        m_global = decode(store.globalData());
        const std::optional<std::string> bytes = store.tile(key);
        if (bytes) m_tile = decode(*bytes);
        if (m_global) DesignController::createDesign(m_global.get(), "");
    }
    ~StoreTile() { DesignController::clear(); }
    K7DataCtg* tile() const { return m_tile.get(); }
    bool valid() const { return m_global && m_tile; }

private:
    std::unique_ptr<K7DataCtg> m_global;
    std::unique_ptr<K7DataCtg> m_tile;
};

// Building the densest tile's drawables from its records with the day
// design, as the first frame that shows it does.
void BM_DensestTileDrawables(benchmark::State& state, const char* key) {
    std::unique_ptr<StoreTile> source;
    try {
        source = std::make_unique<StoreTile>(key);
    } catch (const TileStoreError& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!source->valid()) {
        state.SkipWithError("the demo store lacks the global data or the tile (scripts/demo-data)");
        return;
    }
    GLMapObjectOrganizer organizer;
    organizer.setDesignName("day");
    const GLCoord world[4] = {{0, 4294967295.0, 0, true}, {0, 0, 0, true}, {4294967295.0, 0, 0, true},
                              {4294967295.0, 4294967295.0, 0, true}};
    organizer.setVisibleRegion(world);
    organizer.setWindowSize(kWidth, kHeight);
    organizer.setFragmentDistance(100.0, 100.0);
    size_t drawables = 0;
    for (auto _ : state) {
        organizer.clearMapCache();
        organizer.willDrawFrame();
        bool needMask = false;
        organizer.setK7DataGround(source->tile(), key, needMask);
        drawables = organizer.getMapData().size() + organizer.getTransparentMapData().size();
        organizer.clearMapObject();
    }
    state.counters["drawables"] = static_cast<double>(drawables);
}
BENCHMARK_CAPTURE(BM_DensestTileDrawables, Montevideo16, kMontevideoDensest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DensestTileDrawables, Astana16, kAstanaDensest)->Unit(benchmark::kMillisecond);

// The view of `position` as a frame of the engine sees it: the tiles of the
// demo store that cover it, their label atlases made once (placements and
// sizes, no pixels), and a draw controller whose label organizer is set up
// for the camera, with the day design's icons.
class CityLabels {
public:
    static constexpr const char* kOwner = "city-label-bench";
    // The engine's field of view for a landscape window, and the density
    // the benchmark kit draws at.
    static constexpr float kFieldOfView = 63.74237060546875f;
    static constexpr double kDpi = 326.0;

    explicit CityLabels(const CameraPosition& position) {
        TileStore store(kStore, TileStore::Mode::ReadOnly);
        m_global = decode(store.globalData());
        if (!m_global) return;
        DesignController::createDesign(m_global.get(), "");
        CacheController::createMemoryAtlas(kOwner, "day");
        CoordsManager coords;
        coords.setWindowSize(kWidth, kHeight, kFieldOfView, kDpi);
        coords.setPosition(position, Point(kWidth / 2, kHeight / 2), 0.0f, 0.0f);
        std::vector<std::string> keys;
        coords.getQuadList(&keys);
        for (const std::string& key : keys) addTile(store, key);
        setUpDrawing(coords);
    }
    ~CityLabels() {
        CacheController::eraseMemoryAtlas(kOwner);
        DesignController::clear();
    }

    bool valid() const { return m_global && !m_tiles.empty(); }
    size_t labels() const {
        size_t count = 0;
        for (const auto& entry : m_placements) count += entry.second.size();
        return count;
    }

    // One frame's label placing: a fresh collision area, every tile's labels
    // read and placed. Answers the labels placed.
    int place() {
        MapObjectOrganizer& organizer = m_draw.getOrganizer();
        organizer.clearMapPoint();
        organizer.setOverlapArea(kWidth, kHeight);
        organizer.setTextAtlasInformation(&m_placements);
        organizer.setTextureAtlasImage(m_images);
        for (const auto& [key, tile] : m_tiles) organizer.setPointData(tile.get(), {});
        organizer.registratePointData();
        int placed = 0;
        for (const auto& [key, images] : m_images) {
            for (size_t image = 0; image < images.size(); ++image) {
                placed += organizer.getTextBufferSize(key, static_cast<uint16_t>(image));
            }
        }
        return placed;
    }

private:
    // Reads the tile of `key` and makes its label atlas from a second copy,
    // whose label records the atlas maker takes.
    void addTile(TileStore& store, const std::string& key) {
        const std::optional<std::string> bytes = store.tile(key);
        if (!bytes) return;
        std::unique_ptr<K7DataCtg> tile = decode(*bytes);
        std::unique_ptr<K7DataCtg> labelSource = decode(*bytes);
        if (!tile || !labelSource) return;
        auto* data = static_cast<K7DataGroup*>(labelSource->getContents()[1]);
        auto* points = static_cast<K7DataGroup*>(data->getContents()[3]);
        auto records = std::make_shared<K7DataGroup>();
        for (K7DataBase* point : points->getContents()) records->addContents(point);
        points->clearContents();
        TextAtlasCreator creator(kOwner, "day", key, records,
                                 {{"jpn", MapSnapshot::kLabelFont}});
        auto* header = static_cast<K7DataGroup*>(data->getContents()[0]);
        creator.create(TextAtlasCreator::languageCodes(header));
        std::vector<_TextAtlasInfo> placements;
        std::vector<AtlasImage> images;
        const int found =
            CacheController::getMemoryAtlas(kOwner, "day", {"day", key}, &placements, &images, false);
        if (found != 0) return;
        m_placements[key] = std::move(placements);
        m_images[key] = std::move(images);
        m_tiles[key] = std::move(tile);
    }

    // The camera of the view, as the engine gives it to a frame.
    void setUpDrawing(const CoordsManager& coords) {
        m_draw.initialize(static_cast<int>(kDpi));
        m_draw.setWindowSize(kWidth, kHeight);
        m_draw.registrateIconTexture(m_global.get(), "day");
        m_draw.getOrganizer().setDesignName("day");
        GLCoord cameraPoint;
        coords.getCameraCoord(&cameraPoint);
        std::array<GLCoord, 4> region;
        coords.getVisibleRegion(&region);
        Vector3d pixelSize;
        coords.getPixel2FourByteDist(&pixelSize);
        const CameraPosition position = coords.getCameraPosition();
        m_draw.setPixelDistance(pixelSize.x, pixelSize.y);
        m_draw.getOrganizer().setFragmentDistance(pixelSize.x, pixelSize.y);
        m_draw.setCamera(cameraPoint, region[1].x, region[1].y, position.bearing, position.tilt,
                         position.zoom);
        m_draw.setVisibleRegion(region.data());
    }

    std::unique_ptr<K7DataCtg> m_global;
    std::map<std::string, std::unique_ptr<K7DataCtg>> m_tiles;
    AtlasPlacementMap m_placements;
    AtlasImageMap m_images;
    MapDrawController m_draw;
};

// Placing the labels of a whole 1920 x 1080 view, as each frame does: the
// view's label atlases are all made, so every label is read and tried.
void BM_CityLabelPlacement(benchmark::State& state, double latitude, double longitude, double zoom,
                           double tilt) {
    BenchKit& kit = BenchKit::get(kWidth, kHeight);
    if (kit.status() != 0) {
        state.SkipWithError(kit.error().c_str());
        return;
    }
    std::unique_ptr<CityLabels> view;
    try {
        view = std::make_unique<CityLabels>(camera(latitude, longitude, zoom, tilt));
    } catch (const TileStoreError& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!view->valid()) {
        state.SkipWithError(
            "the demo store lacks the global data or the view's tiles (scripts/demo-data)");
        return;
    }
    int placed = 0;
    for (auto _ : state) placed = view->place();
    state.counters["labels"] = static_cast<double>(view->labels());
    state.counters["placed"] = placed;
}
BENCHMARK_CAPTURE(BM_CityLabelPlacement, Montevideo16Flat, kMontevideoLat, kMontevideoLng, 16.0, 0.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CityLabelPlacement, Montevideo17Tilt30, kMontevideoLat, kMontevideoLng, 17.0, 30.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CityLabelPlacement, Astana16Tilt30, kAstanaLat, kAstanaLng, 16.0, 30.0)
    ->Unit(benchmark::kMillisecond);

// Resident set of the process in MiB, from the kernel's status file.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}

// Draws `frames` frames while the camera pans from `west` to `east` and back
// along the latitude, at about 60 frames a second.
void pan(MapSnapshot& snapshot, double latitude, double west, double east, double zoom, int frames) {
    for (int i = 0; i < frames; ++i) {
        const double phase = static_cast<double>(i % (frames / 2)) / (frames / 2);
        const double along = i < frames / 2 ? phase : 1.0 - phase;
        snapshot.placeCamera(camera(latitude, west + (east - west) * along, zoom, 0.0));
        const double elapsed = timedFrame(snapshot);
        if (elapsed < 16.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(16.0 - elapsed));
    }
}

// The resident memory after panning across a city at levels 16 and 17 for
// 60 frames each, six times over: the first passes fill the caches (in
// Montevideo they fill over four), the last must not grow the memory. The
// cache limits it ran under go into the counters.
constexpr int kMemoryPasses = 6;

void BM_PanResidentMemory(benchmark::State& state, double latitude, double longitude) {
    BenchKit& kit = BenchKit::get(kWidth, kHeight);
    if (kit.status() != 0) {
        state.SkipWithError(kit.error().c_str());
        return;
    }
    MapSnapshot snapshot("pan-bench", kWidth, kHeight);
    if (snapshot.initialize("day") != 0) {
        state.SkipWithError("initializeMap failed");
        return;
    }
    state.counters["rss_start_mb"] = residentMegabytes();
    const auto passCounter = [](int pass) { return "rss_pass" + std::to_string(pass) + "_mb"; };
    for (auto _ : state) {
        for (int pass = 1; pass <= kMemoryPasses; ++pass) {
            for (double zoom : {16.0, 17.0}) pan(snapshot, latitude, longitude - 0.03, longitude + 0.03, zoom, 60);
            state.counters[passCounter(pass)] = residentMegabytes();
        }
    }
    state.counters["rss_last_growth_mb"] =
        state.counters[passCounter(kMemoryPasses)] - state.counters[passCounter(kMemoryPasses - 1)];
    state.counters["tile_cache_tiles"] = CacheController::memoryCapacity();
    state.counters["drawable_cache_tiles"] = GLMapObjectOrganizer::kTileCacheCapacity;
    state.counters["atlas_cache_tiles"] = CacheController::AtlasCache::DEFAULT_CAPACITY;
#ifdef TOLKMAPS_HAS_GLYPH_CACHE
    state.counters["glyph_cache_mb"] = GlyphCache::DEFAULT_LIMIT_BYTES / 1048576.0;
    state.counters["glyph_cache_used_mb"] = FontChar::cacheBytes() / 1048576.0;
#endif
}
BENCHMARK_CAPTURE(BM_PanResidentMemory, Montevideo, kMontevideoLat, kMontevideoLng)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PanResidentMemory, Astana, kAstanaLat, kAstanaLng)
    ->Unit(benchmark::kSecond)->Iterations(1);

// The frames of one pan to `longitude`, from the first frame after it to the
// first complete one, at about 60 frames a second: the engine's memory cache
// is cleared first, so every visible tile is built again from the tiles in
// memory. Answers the seconds it took.
double panToCompleteView(MapSnapshot& snapshot, double latitude, double longitude, double zoom,
                         std::vector<double>* frameTimes) {
    snapshot.engine().clearMemoryCache();
    snapshot.placeCamera(camera(latitude, longitude, zoom, 0.0));
    const auto start = std::chrono::steady_clock::now();
    int status = VeltarEngine::kFrameIncomplete;
    for (int frames = 0; status == VeltarEngine::kFrameIncomplete && frames < 2000; ++frames) {
        const double elapsed = timedFrame(snapshot, &status);
        frameTimes->push_back(elapsed);
        if (elapsed < 16.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(16.0 - elapsed));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From the first frame after a pan of one screen to the first complete
// frame, the tiles in memory but not their drawables and label atlases. The
// first pan is not counted: on a software renderer it also compiles the
// programs for clipped drawing, once per process; its worst frame is a
// counter of its own. The counters are the frames and seconds to the
// complete view and the median and 95th percentile of the frames on the way.
void BM_PanToCompleteView(benchmark::State& state, double latitude, double longitude, double zoom) {
    BenchKit& kit = BenchKit::get(kWidth, kHeight);
    if (kit.status() != 0) {
        state.SkipWithError(kit.error().c_str());
        return;
    }
    MapSnapshot snapshot("pan-complete-bench", kWidth, kHeight);
    if (snapshot.initialize("day") != 0) {
        state.SkipWithError("initializeMap failed");
        return;
    }
    // One screen width apart at this level: 1920 pixels of 256-pixel tiles.
    const double screen = 360.0 / (1 << static_cast<int>(zoom)) * (kWidth / 256.0);
    const double sides[2] = {longitude - screen / 2, longitude + screen / 2};
    for (double side : sides) {
        snapshot.placeCamera(camera(latitude, side, zoom, 0.0));
        if (snapshot.drawUntilComplete(120.0).status != 0) {
            state.SkipWithError("the view did not complete within 120 s");
            return;
        }
    }
    std::vector<double> firstPan;
    panToCompleteView(snapshot, latitude, sides[0], zoom, &firstPan);
    std::vector<double> frameCounts, seconds, frameTimes;
    int turn = 1;
    for (auto _ : state) {
        const size_t before = frameTimes.size();
        const double took = panToCompleteView(snapshot, latitude, sides[turn++ % 2], zoom, &frameTimes);
        state.SetIterationTime(took);
        frameCounts.push_back(static_cast<double>(frameTimes.size() - before));
        seconds.push_back(took);
    }
    state.counters["first_pan_worst_ms"] = percentile(firstPan, 1.0);
    state.counters["frames_to_complete"] = percentile(frameCounts, 0.5);
    state.counters["seconds_to_complete"] = percentile(seconds, 0.5);
    state.counters["frame_median_ms"] = percentile(frameTimes, 0.5);
    state.counters["frame_p95_ms"] = percentile(frameTimes, 0.95);
}
BENCHMARK_CAPTURE(BM_PanToCompleteView, Montevideo16, kMontevideoLat, kMontevideoLng, 16.0)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK_CAPTURE(BM_PanToCompleteView, Astana16, kAstanaLat, kAstanaLng, 16.0)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
