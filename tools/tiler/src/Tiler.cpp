/*
 * Turns a recipe into a tile store in two phases: cutting, then writing. Cutting reads each input
 * once for all the layers that name it and cuts its features on the pool. It reads detail inputs
 * first, then adds coverage tiles, then fill inputs, which fill the tiles made before them, then
 * indoor inputs. The cut contents gather in m_tiles in reading order, and m_spill takes them to
 * disk when the estimated bytes pass the budget. Writing encodes the tiles in key order, merging
 * spilled contents back from the runs, then writes the detail files and the global data. Versions
 * are derived from FNV-1a digests of what was written.
 */
#include "Tiler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include <cpl_conv.h>

#include "AttributionList.h"
#include "DesignSetBuilder.h"
#include "DetailWriter.h"
#include "FeatureSource.h"
#include "IndoorEncoder.h"
#include "K7DataCtg.h"
#include "OsmTagColumns.h"
#include "RecipeCheck.h"
#include "RoutedInput.h"
#include "RoutedTileSet.h"
#include "StoreWriter.h"
#include "TileEncoder.h"
#include "TileGrid.h"
#include "TileStore.h"
#include "VectorTileSet.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 64-bit FNV-1a, for versions that change exactly when the data does.
void digest(uint64_t& hash, const std::string& bytes) {
    // FNV-1a step: xor each byte in, then multiply by the 64-bit FNV prime. Callers must seed
    // `hash` with the offset basis 1469598103934665603, and the result depends on the order in
    // which strings are fed.
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
}

std::string hex(uint64_t value) {
    char text[17];
    // Always 16 lower-case, zero-padded digits, plus the terminator in the 17-byte buffer; 255
    // becomes "00000000000000ff".
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Features handed to the pool at a time, per thread: enough to keep every
// thread busy while the next batch is read.
constexpr size_t kBatchPerThread = 64;
// What GDAL's OSM driver holds of nodes in memory by default, in MB.
constexpr int64_t kOsmNodeCacheMegabytes = 100;
// Progress units per input.
constexpr int64_t kInputUnits = 1000;

// About the bytes that cut parts and labels take in memory.
int64_t bytesOf(const FeatureCuts::Part& part) {
    // A rough estimate only: 64 bytes of overhead plus the key, plus 40 bytes and 4 per value for
    // each record. Key "0132" with one 10-value record gives 64+4+40+40 = 148.
    int64_t bytes = 64 + static_cast<int64_t>(part.quadKey.size());
    for (const auto& record : part.records) bytes += 40 + static_cast<int64_t>(record.size() * sizeof(uint32_t));
    return bytes;
}

int64_t bytesOf(const FeatureCuts::Label& label) {
    int64_t bytes = 160 + static_cast<int64_t>(label.label.fallbackText.size());
    for (const auto& text : label.label.texts) bytes += 32 + static_cast<int64_t>(text.size());
    return bytes;
}

}  // namespace

// m_pool is sized before the cutters are made, so there is exactly one FeatureCutter per pool
// worker, and cutJobs indexes them by worker. The cutters hold m_fillTargets, which stays empty
// until collectFillTargets runs before the fill inputs.
Tiler::Tiler(Recipe recipe, ProgressBar& progress, Options options)
    : m_recipe(std::move(recipe)), m_progress(progress), m_options(std::move(options)), m_pool(m_options.threads),
      m_spill(m_options.spillFolder), m_indoor(m_geos, m_stats) {
    for (unsigned i = 0; i < m_pool.size(); ++i)
        m_cutters.push_back(std::make_unique<FeatureCutter>(m_recipe, m_fillTargets));
}

Tiler::~Tiler() = default;

uint64_t Tiler::objectId(size_t layerIndex, int64_t featureId) { return FeatureCutter::objectId(layerIndex, featureId); }

void Tiler::run(const std::string& storePath) {
    // The recipe is checked before anything is read, and the store is written only after every
    // input has been cut.
    RecipeCheck::check(m_recipe);
    cut();
    write(storePath);
}

void Tiler::cut() {
    const auto start = std::chrono::steady_clock::now();
    // Must run before any input is opened, so that GDAL's OSM driver picks up the lowered cache
    // size.
    limitOsmNodeCache();
    const size_t layers = m_recipe.layers.size();
    m_usedExtents.assign(layers, std::nullopt);
    m_layerFeatures.assign(layers, 0);
    m_layerSeconds.assign(layers, 0);
    const std::vector<Input> detail = inputs(false);
    const std::vector<Input> fill = inputs(true);
    // Each input is worth kInputUnits progress units, whatever its size.
    m_progress.start("cutting", kInputUnits * static_cast<int64_t>(detail.size() + fill.size()));
    for (const auto& input : detail) cutInput(input);
    // Coverage tiles are added after the detail inputs and before the fill targets are collected,
    // so the fill layers fill them too.
    for (const auto& coverage : m_recipe.coverage) {
        for (int level = coverage.minLevel; level <= coverage.maxLevel; ++level) addCoverage(coverage, level);
    }
    collectFillTargets();
    for (const auto& input : fill) cutInput(input);
    m_progress.finish();
    addLayerStats();
    cutIndoor();
    m_stats.cutSeconds = secondsSince(start);
}

// GDAL's OSM driver keeps an extract's nodes in memory up to a size (100 MB
// unless configured) and on disk beyond it; a small budget lowers that size
// to a quarter of the budget.
void Tiler::limitOsmNodeCache() const {
    // Division binds tighter than the shift, so this is a quarter of the budget in MB. A 256 MB
    // budget gives 64, which is below 100, so the option is set to 64. The default 1 GiB gives 256
    // and leaves GDAL alone, as does an option the user has already set.
    const int64_t quarterMegabytes = m_options.memoryBytes / 4 >> 20;
    if (quarterMegabytes >= kOsmNodeCacheMegabytes || CPLGetConfigOption("OSM_MAX_TMPFILE_SIZE", nullptr)) return;
    // Budgets under 4 MB would give 0; the floor keeps the setting at 1 MB.
    CPLSetConfigOption("OSM_MAX_TMPFILE_SIZE", std::to_string(std::max<int64_t>(1, quarterMegabytes)).c_str());
}

// Layers that fill tiles read their inputs after all others, since they
// fill the tiles the others made.
std::vector<Tiler::Input> Tiler::inputs(bool fillTiles) const {
    std::vector<Input> inputs;
    for (size_t i = 0; i < m_recipe.layers.size(); ++i) {
        const RecipeLayer& layer = m_recipe.layers[i];
        if (layer.fillTiles != fillTiles) continue;
        // Groups layers by input path in order of first appearance, so a reader's index in
        // Input::layers matches its filter's index in filtersOf.
        auto found = std::find_if(inputs.begin(), inputs.end(), [&](const Input& input) { return input.path == layer.input; });
        if (found == inputs.end()) found = inputs.insert(inputs.end(), Input{layer.input, {}});
        found->layers.push_back(i);
    }
    return inputs;
}

void Tiler::cutInput(const Input& input) {
    m_progressDone = 0;
    if (VectorTileSet::isPattern(input.path)) {
        cutVectorTiles(input);
    } else {
        cutRouted(input);
    }
    // Tops the input up to exactly kInputUnits, since the share estimate may stop short of 1.
    m_progress.advance(kInputUnits - m_progressDone, static_cast<int64_t>(m_tiles.size()));
}

std::vector<LayerFilter> Tiler::filtersOf(const Input& input) const {
    std::vector<LayerFilter> filters;
    for (size_t layer : input.layers) filters.push_back({m_recipe.layers[layer].sourceLayer, m_recipe.layers[layer].where});
    return filters;
}

Tiler::Job Tiler::jobFor(const Input& input, SourceFeature&& feature, const std::vector<size_t>& takers) {
    Job job{std::move(feature), {}};
    for (size_t reader : takers) {
        // `takers` holds reader indexes into the input's layers; this maps them to recipe layer
        // indexes.
        job.layers.push_back(input.layers[reader]);
        ++m_layerFeatures[input.layers[reader]];
    }
    return job;
}

// A vector tile set is read whole, once for all its layers, and its
// features handed out in the order their layers would read them.
void Tiler::cutVectorTiles(const Input& input) {
    const std::vector<LayerFilter> readers = filtersOf(input);
    RoutedTileSet tiles(input.path, readers, m_geos);
    std::vector<size_t> takers;
    // Clamped to 1 so that an empty tile set does not divide by zero in the share.
    const double count = static_cast<double>(std::max<size_t>(1, tiles.count()));
    cutJobs(
        [&]() -> std::optional<Job> {
            auto feature = tiles.next(takers);
            if (!feature) return std::nullopt;
            return jobFor(input, std::move(*feature), takers);
        },
        [&] { return static_cast<double>(tiles.handedOut()) / count; });
    for (size_t reader = 0; reader < readers.size(); ++reader) {
        const size_t layer = input.layers[reader];
        // Features skipped or joined as repeats still count as read for their layer, and they are
        // recorded as drops.
        m_layerFeatures[layer] += tiles.skipped()[reader] + tiles.joinedRepeats()[reader];
        m_stats.drop("no usable geometry", tiles.skipped()[reader]);
        m_stats.drop("repeated across source tile edges (joined to its first copy)", tiles.joinedRepeats()[reader]);
    }
}

void Tiler::cutRouted(const Input& input) {
    const std::vector<LayerFilter> readers = filtersOf(input);
    const OsmTagColumns tags(input.path, readers);
    RoutedInput source(input.path, readers, tags.openOptions());
    std::vector<int64_t> skipped(readers.size(), 0);
    std::vector<size_t> takers;
    cutJobs(
        [&]() -> std::optional<Job> {
            // The source adds its per-reader skip counts into `skipped` as it goes.
            auto feature = source.next(m_geos, takers, skipped);
            if (!feature) return std::nullopt;
            return jobFor(input, std::move(*feature), takers);
        },
        [&] { return source.share(); });
    for (size_t reader = 0; reader < readers.size(); ++reader) {
        m_layerFeatures[input.layers[reader]] += skipped[reader];
        m_stats.drop("no usable geometry", skipped[reader]);
    }
}

void Tiler::cutJobs(const Feed& feed, const std::function<double()>& share) {
    // With 8 threads, for example, a batch holds 512 jobs.
    const size_t batchSize = kBatchPerThread * m_pool.size();
    const auto readBatch = [&] {
        std::vector<Job> batch;
        while (batch.size() < batchSize) {
            auto job = feed();
            if (!job) break;
            batch.push_back(std::move(*job));
        }
        return batch;
    };
    std::vector<Job> current = readBatch();
    while (!current.empty()) {
        std::vector<std::vector<FeatureCuts>> cuts(current.size());
        std::vector<std::vector<double>> seconds(current.size());
        // The pool is started without waiting, so the next batch is read on this thread, with
        // m_geos, while the workers cut. Each index is handled by one worker, and that worker uses
        // its own cutter.
        m_pool.start(current.size(), [&](size_t index, unsigned worker) {
            for (size_t layer : current[index].layers) {
                const auto start = std::chrono::steady_clock::now();
                cuts[index].push_back(m_cutters[worker]->cut(layer, current[index].feature));
                seconds[index].push_back(secondsSince(start));
            }
        });
        std::vector<Job> next = readBatch();
        // All workers must be done before `cuts` is read or `current` is replaced.
        m_pool.wait();
        // Cuts are taken in job order and, within a job, in layer order. This makes the tile
        // contents independent of how the work was split across threads.
        for (size_t i = 0; i < cuts.size(); ++i) {
            for (size_t j = 0; j < cuts[i].size(); ++j) {
                m_layerSeconds[cuts[i][j].layer] += seconds[i][j];
                takeIn(cuts[i][j]);
            }
        }
        // Capped at kInputUnits; only forward movement is reported, since the share may dip or
        // repeat.
        const auto done = std::min<int64_t>(kInputUnits, std::llround(share() * kInputUnits));
        m_progress.advance(std::max<int64_t>(0, done - m_progressDone), static_cast<int64_t>(m_tiles.size()));
        m_progressDone = std::max(m_progressDone, done);
        current = std::move(next);
    }
}

// The cuts of one feature into the tiles, in the order they were made; the
// tiles go to disk when they outgrow the memory budget.
void Tiler::takeIn(FeatureCuts& cuts) {
    const RecipeLayer& layer = m_recipe.layers[cuts.layer];
    const int index = static_cast<int>(cuts.layer);
    for (const auto& reason : cuts.dropped) m_stats.drop(reason.first, reason.second);
    for (auto& part : cuts.parts) {
        m_contentBytes += bytesOf(part);
        // Indexing m_tiles creates the tile when absent. The records move into the group for this
        // section, layer, category and area.
        m_tiles[part.quadKey].addRecords(layer.section, index, cuts.category, part.area, std::move(part.records));
    }
    for (auto& label : cuts.labels) {
        m_contentBytes += bytesOf(label);
        m_tiles[label.quadKey].addLabel(index, cuts.category, std::move(label.label));
    }
    if (cuts.used) {
        ++m_stats.featuresUsed;
        if (cuts.extent) noteUsed(cuts.layer, *cuts.extent);
    }
    // The spill empties every content but keeps the keys, so the estimate starts again from 0.
    if (m_contentBytes > m_options.memoryBytes) {
        m_spill.spill(m_tiles);
        m_contentBytes = 0;
    }
}

void Tiler::addLayerStats() {
    // Stats list detail layers first and fill layers after, the order in which their inputs were
    // read.
    for (bool fillTiles : {false, true}) {
        for (size_t i = 0; i < m_recipe.layers.size(); ++i) {
            const RecipeLayer& layer = m_recipe.layers[i];
            if (layer.fillTiles != fillTiles) continue;
            m_stats.featuresRead += m_layerFeatures[i];
            m_stats.layers.push_back({layer.label(), m_layerFeatures[i], m_layerSeconds[i]});
        }
    }
}

// The indoor inputs' features, read one input after the other, then the
// floors of every building cut into detail tiles. Label ids of the indoor
// inputs continue those of the recipe layers.
void Tiler::cutIndoor() {
    if (m_recipe.indoor.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < m_recipe.indoor.size(); ++i) {
        const auto inputStart = std::chrono::steady_clock::now();
        const IndoorInput& input = m_recipe.indoor[i];
        auto source = FeatureSource::open(input.input, input.sourceLayer, input.where, m_geos);
        const std::string origin = input.input + ":" + input.sourceLayer;
        int64_t skipped = 0;
        int64_t features = 0;
        m_progress.start("indoor", source->count());
        while (auto feature = source->next(m_geos, skipped)) {
            ++features;
            // Indoor object ids use layer indexes that continue after the recipe layers, so they
            // do not collide with recipe labels.
            if (m_indoor.add(*feature, i, origin, objectId(m_recipe.layers.size() + i, feature->id()))) ++m_stats.featuresUsed;
            m_progress.advance(1, 0);
        }
        m_progress.finish();
        // Skipped features count as read and are also recorded as drops.
        m_stats.featuresRead += features + skipped;
        m_stats.drop("no usable geometry", skipped);
        m_stats.layers.push_back({"indoor: " + RecipeLayer::label(input.input, input.sourceLayer, input.where),
                                  features + skipped, secondsSince(inputStart)});
    }
    // Builds the detail tiles only after every indoor input has been added.
    m_detailTiles = m_indoor.build();
    m_stats.detailBuildings = static_cast<int64_t>(m_indoor.buildings().size());
    m_stats.indoorSeconds = secondsSince(start);
}

std::string Tiler::detailFolder(const std::string& storePath) {
    const size_t slash = storePath.rfind('/');
    // "out/map.store" gives "out/detail"; a path with no '/' gives "./detail".
    return (slash == std::string::npos ? std::string(".") : storePath.substr(0, slash)) + "/detail";
}

void Tiler::collectFillTargets() {
    std::map<int, std::vector<std::string>> keys;
    // A quad key has one character per level, so its length is its level. Map order keeps each
    // level's keys sorted.
    for (const auto& tile : m_tiles) keys[static_cast<int>(tile.first.size())].push_back(tile.first);
    m_fillTargets.clear();
    for (const auto& level : keys) m_fillTargets.emplace(level.first, TileSet(level.second));
    for (auto& layer : m_recipe.layers) {
        // Replaces any regions the recipe gave fill layers with the squares of tiles that already
        // exist.
        if (layer.fillTiles) layer.regions = fillRegions(layer);
    }
}

// The squares, at the layer's first level, that hold the tiles it fills: its
// features are clipped to them before they are cut, which keeps a continent
// from being cut level by level where there is nothing to fill.
std::vector<WorldBox> Tiler::fillRegions(const RecipeLayer& layer) const {
    std::set<std::string> squares;
    for (const auto& tile : m_tiles) {
        const int level = static_cast<int>(tile.first.size());
        if (level >= layer.minLevel && level <= layer.maxLevel)
            squares.insert(tile.first.substr(0, static_cast<size_t>(layer.minLevel)));
    }
    std::vector<WorldBox> boxes;
    for (const auto& square : squares) boxes.push_back(TileGrid::box(square));
    return boxes;
}

void Tiler::addCoverage(const Recipe::Coverage& coverage, int level) {
    const double side = TileGrid::side(level);
    // The highest tile index at this level: 2^level - 1, for example 3 at level 2.
    const double last = std::ldexp(1.0, level) - 1;
    std::vector<WorldBox> boxes = coverage.regions;
    // With no regions, the whole world is covered.
    if (boxes.empty()) boxes.push_back({0, 0, WorldProjection::WORLD_UNITS - 1, WorldProjection::WORLD_UNITS - 1});
    for (const auto& box : boxes) {
        // Clamping keeps box edges on or beyond the world border inside the grid.
        const auto firstX = static_cast<unsigned>(std::clamp(std::floor(box.west / side), 0.0, last));
        const auto lastX = static_cast<unsigned>(std::clamp(std::floor(box.east / side), 0.0, last));
        const auto firstY = static_cast<unsigned>(std::clamp(std::floor(box.south / side), 0.0, last));
        const auto lastY = static_cast<unsigned>(std::clamp(std::floor(box.north / side), 0.0, last));
        for (unsigned x = firstX; x <= lastX; ++x) {
            // Inserts an empty content where no tile exists, so covered tiles are stored even when
            // nothing was cut into them; existing tiles keep their content.
            for (unsigned y = firstY; y <= lastY; ++y) m_tiles[TileGrid::key(level, x, y)];
        }
    }
}

void Tiler::write(const std::string& storePath) {
    const auto start = std::chrono::steady_clock::now();
    StoreWriter writer(storePath);
    DetailWriter details(detailFolder(storePath));
    std::vector<std::string> background;
    uint64_t tileDigest = 1469598103934665603ULL;
    // Tiles go first because the tile digest and the background records come from them.
    writeTiles(writer, background, tileDigest);
    writeDetail(details);
    writeGlobalData(writer, tileDigest, background);
    writer.addMeta("attribution", attributions());
    // The store is finished before the detail folder is committed, so the detail files are
    // replaced only once the store is complete.
    m_stats.storeBytes = writer.finish();
    details.commit();
    m_stats.writeSeconds = secondsSince(start);
}

// The tiles in key order, encoded a batch at a time on the pool. When some
// tiles went to disk, the rest follow them, and each batch's contents are
// merged back from the runs.
void Tiler::writeTiles(StoreWriter& writer, std::vector<std::string>& background, uint64_t& tileDigest) {
    const TileEncoder encoder(m_recipe.languages);
    const bool spilled = !m_spill.empty();
    // Once anything has gone to disk, the rest goes too, so every tile's full content comes from
    // the runs. The keys stay in m_tiles to drive the loop in ascending order, as takeInto
    // requires.
    if (spilled) m_spill.spill(m_tiles);
    m_stats.spills = m_spill.spills();
    m_stats.spilledBytes = m_spill.bytes();
    m_progress.start("writing", static_cast<int64_t>(m_tiles.size()));
    const size_t batchSize = kBatchPerThread * m_pool.size();
    int64_t written = 0;
    for (auto tile = m_tiles.begin(); tile != m_tiles.end();) {
        std::vector<const std::string*> keys;
        std::vector<const TileContent*> contents;
        std::vector<TileContent> merged;
        // Reserving a full batch keeps `merged` from reallocating, so the pointers taken from
        // merged.back() stay valid.
        merged.reserve(batchSize);
        for (; tile != m_tiles.end() && keys.size() < batchSize; ++tile) {
            keys.push_back(&tile->first);
            if (spilled) {
                merged.emplace_back();
                m_spill.takeInto(tile->first, merged.back());
            }
            contents.push_back(spilled ? &merged.back() : &tile->second);
        }
        std::vector<std::string> records(keys.size());
        // Unlike start, run returns only when every tile of the batch is encoded.
        m_pool.run(keys.size(), [&](size_t i, unsigned) { records[i] = encoder.encode(*keys[i], *contents[i]); });
        for (size_t i = 0; i < keys.size(); ++i) {
            const int level = static_cast<int>(keys[i]->size());
            writer.store().putTile(*keys[i], records[i]);
            // Key then record, in key order, so tileDigest changes whenever any tile's key or
            // bytes do.
            digest(tileDigest, *keys[i]);
            digest(tileDigest, records[i]);
            ++m_stats.tilesPerLevel[level];
            m_stats.bytesPerLevel[level] += static_cast<int64_t>(records[i].size());
            if (level >= m_recipe.backgroundMinLevel && level <= m_recipe.backgroundMaxLevel)
                background.push_back(std::move(records[i]));
            m_progress.advance(1, ++written);
        }
    }
    m_progress.finish();
}

void Tiler::writeDetail(DetailWriter& writer) {
    const TileEncoder tiles(m_recipe.languages);
    const IndoorEncoder encoder(tiles);
    m_progress.start("writing detail", static_cast<int64_t>(m_detailTiles.size()));
    for (const auto& tile : m_detailTiles) {
        const std::string record = encoder.encode(tile.first, tile.second, m_indoor.buildings());
        writer.put(tile.first, record);
        ++m_stats.detailFiles;
        m_stats.detailBytes += static_cast<int64_t>(record.size());
        m_progress.advance(1, m_stats.detailFiles);
    }
    m_progress.finish();
}

void Tiler::writeGlobalData(StoreWriter& writer, uint64_t tileDigest, const std::vector<std::string>& background) {
    std::unique_ptr<K7DataCtg> designs(DesignSetBuilder::build(m_recipe.designDirectory, m_recipe.iconDirectory));
    // The builder signals failure with a null result, which becomes a std::runtime_error here.
    if (!designs) throw std::runtime_error("cannot build the design sets of " + m_recipe.designDirectory);
    const std::string globalData(designs->getBinary(), designs->getSizeAll());
    const std::string backgroundMap = TileEncoder::group(background);
    uint64_t globalDigest = 1469598103934665603ULL;
    digest(globalDigest, globalData);
    digest(globalDigest, backgroundMap);
    service::TileStore& store = writer.store();
    store.setServiceId(m_recipe.serviceId);
    // A version the recipe leaves empty is derived from content. The global one comes from the
    // design data and background map, the local one from every tile.
    store.setVersions(m_recipe.globalVersion.empty() ? hex(globalDigest) : m_recipe.globalVersion,
                      m_recipe.localVersion.empty() ? hex(tileDigest) : m_recipe.localVersion);
    store.setGlobalData(globalData);
    store.setBackgroundMap(backgroundMap);
    m_stats.globalDataBytes = static_cast<int64_t>(globalData.size());
    m_stats.backgroundTiles = static_cast<int64_t>(background.size());
    m_stats.backgroundBytes = static_cast<int64_t>(backgroundMap.size());
}

void Tiler::noteUsed(size_t layer, const WorldBox& extent) {
    std::optional<WorldBox>& used = m_usedExtents[layer];
    // The first used extent is taken as is; later ones widen it.
    if (!used) {
        used = extent;
        return;
    }
    used = used->joined(extent);
}

std::string Tiler::attributions() const {
    AttributionList list;
    for (size_t i = 0; i < m_recipe.layers.size(); ++i) {
        const RecipeLayer& layer = m_recipe.layers[i];
        if (m_usedExtents[i])
            list.add(m_recipe.attributions.at(layer.source), layer.minLevel, layer.maxLevel, *m_usedExtents[i]);
    }
    std::map<size_t, WorldBox> indoorExtents;
    for (const auto& building : m_indoor.buildings()) {
        const WorldBox& box = building.second.box;
        // emplace keeps an input's existing box, which is then widened by each of its buildings.
        // On the first insert the box is joined with itself.
        auto added = indoorExtents.emplace(building.second.input, box);
        added.first->second = added.first->second.joined(box);
    }
    for (const auto& extent : indoorExtents) {
        // Indoor sources are credited only at the detail level, over the union of their buildings.
        list.add(m_recipe.attributions.at(m_recipe.indoor[extent.first].source), IndoorBuilder::DETAIL_LEVEL,
                 IndoorBuilder::DETAIL_LEVEL, extent.second);
    }
    return list.json();
}

}  // namespace tolkmaps::tiler
