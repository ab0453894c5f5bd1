#include "Tiler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "AttributionList.h"
#include "DesignSetBuilder.h"
#include "DetailWriter.h"
#include "FeatureSource.h"
#include "IndoorEncoder.h"
#include "K7DataCtg.h"
#include "LabelAnchor.h"
#include "Log.h"
#include "StoreWriter.h"
#include "TileEncoder.h"
#include "TileGrid.h"
#include "TileStore.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

constexpr double kTilePixels = 256;
// Lines reach this many pixels into the neighbouring tiles, so that their
// ends and joins meet across tile edges.
constexpr double kLineMarginPixels = 4;
// Areas smaller than this share of a pixel at a level are left out there.
constexpr double kSmallestAreaPixels = 0.25;

double pixelSize(int level) { return TileGrid::side(level) / kTilePixels; }

// About how many pixels of a 256-pixel tile the longest text of a label
// takes along a line: characters (not bytes) times a street name's width.
constexpr double kLabelPixelsPerCharacter = 6;

double textPixels(const LabelPoint& label) {
    size_t longest = 0;
    for (const auto& text : label.texts) {
        size_t characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        longest = std::max(longest, characters);
    }
    return static_cast<double>(longest) * kLabelPixelsPerCharacter;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 64-bit FNV-1a, for versions that change exactly when the data does.
void digest(uint64_t& hash, const std::string& bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
}

std::string hex(uint64_t value) {
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

Tiler::Tiler(Recipe recipe, ProgressBar& progress)
    : m_recipe(std::move(recipe)), m_progress(progress), m_cutter(m_geos), m_triangulator(m_geos),
      m_splitter(m_geos), m_indoor(m_geos, m_stats) {}

uint64_t Tiler::objectId(size_t layerIndex, int64_t featureId) {
    return (static_cast<uint64_t>(layerIndex + 1) << 48) | (static_cast<uint64_t>(featureId) & 0xFFFFFFFFFFFFULL);
}

void Tiler::run(const std::string& storePath) {
    cut();
    write(storePath);
}

void Tiler::cut() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<FeatureSource>> sources;
    int64_t work = 0;
    for (const auto& layer : m_recipe.layers) {
        sources.push_back(FeatureSource::open(layer.input, layer.sourceLayer, layer.where, m_geos));
        work += sources.back()->count() * (layer.maxLevel - layer.minLevel + 1);
    }
    m_usedExtents.assign(m_recipe.layers.size(), std::nullopt);
    m_progress.start("cutting", work);
    cutLayers(sources, false);
    for (const auto& coverage : m_recipe.coverage) {
        for (int level = coverage.minLevel; level <= coverage.maxLevel; ++level) addCoverage(coverage, level);
    }
    collectFillTargets();
    cutLayers(sources, true);
    m_progress.finish();
    cutIndoor();
    m_stats.cutSeconds = secondsSince(start);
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
            if (m_indoor.add(*feature, i, origin, objectId(m_recipe.layers.size() + i, feature->id()))) ++m_stats.featuresUsed;
            m_progress.advance(1, 0);
        }
        m_progress.finish();
        m_stats.featuresRead += features + skipped;
        m_stats.drop("no usable geometry", skipped);
        m_stats.layers.push_back({"indoor: " + RecipeLayer::label(input.input, input.sourceLayer, input.where),
                                  features + skipped, secondsSince(inputStart)});
    }
    m_detailTiles = m_indoor.build();
    m_stats.detailBuildings = static_cast<int64_t>(m_indoor.buildings().size());
    m_stats.indoorSeconds = secondsSince(start);
}

std::string Tiler::detailFolder(const std::string& storePath) {
    const size_t slash = storePath.rfind('/');
    return (slash == std::string::npos ? std::string(".") : storePath.substr(0, slash)) + "/detail";
}

void Tiler::cutLayers(std::vector<std::unique_ptr<FeatureSource>>& sources, bool fillTiles) {
    for (size_t i = 0; i < sources.size(); ++i) {
        if (m_recipe.layers[i].fillTiles == fillTiles) cutLayer(i, *sources[i]);
    }
}

void Tiler::collectFillTargets() {
    std::map<int, std::vector<std::string>> keys;
    for (const auto& tile : m_tiles) keys[static_cast<int>(tile.first.size())].push_back(tile.first);
    m_fillTargets.clear();
    for (const auto& level : keys) m_fillTargets.emplace(level.first, TileSet(level.second));
    for (auto& layer : m_recipe.layers) {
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

const TileSet* Tiler::fillTargets(const RecipeLayer& layer, int level) const {
    static const TileSet kNone;
    if (!layer.fillTiles) return nullptr;
    auto found = m_fillTargets.find(level);
    return found == m_fillTargets.end() ? &kNone : &found->second;
}

void Tiler::cutLayer(size_t index, FeatureSource& source) {
    const auto start = std::chrono::steady_clock::now();
    const RecipeLayer& layer = m_recipe.layers[index];
    int64_t skipped = 0;
    int64_t features = 0;
    while (auto feature = source.next(m_geos, skipped)) {
        ++features;
        cutFeature(index, *feature);
        m_progress.advance(layer.maxLevel - layer.minLevel + 1, static_cast<int64_t>(m_tiles.size()));
    }
    m_stats.featuresRead += features + skipped + source.joinedRepeats();
    m_stats.drop("no usable geometry", skipped);
    m_stats.drop("repeated across source tile edges (joined to its first copy)", source.joinedRepeats());
    m_stats.layers.push_back({layer.label(), features + skipped, secondsSince(start)});
}

void Tiler::addCoverage(const Recipe::Coverage& coverage, int level) {
    const double side = TileGrid::side(level);
    const double last = std::ldexp(1.0, level) - 1;
    std::vector<WorldBox> boxes = coverage.regions;
    if (boxes.empty()) boxes.push_back({0, 0, WorldProjection::WORLD_UNITS - 1, WorldProjection::WORLD_UNITS - 1});
    for (const auto& box : boxes) {
        const auto firstX = static_cast<unsigned>(std::clamp(std::floor(box.west / side), 0.0, last));
        const auto lastX = static_cast<unsigned>(std::clamp(std::floor(box.east / side), 0.0, last));
        const auto firstY = static_cast<unsigned>(std::clamp(std::floor(box.south / side), 0.0, last));
        const auto lastY = static_cast<unsigned>(std::clamp(std::floor(box.north / side), 0.0, last));
        for (unsigned x = firstX; x <= lastX; ++x) {
            for (unsigned y = firstY; y <= lastY; ++y) m_tiles[TileGrid::key(level, x, y)];
        }
    }
}

void Tiler::cutFeature(size_t index, const SourceFeature& feature) {
    const RecipeLayer& layer = m_recipe.layers[index];
    const std::string category = categoryOf(layer, feature);
    if (category.empty()) return m_stats.drop("no category for its attribute value");
    const bool points = layer.section == RecipeLayer::POINTS;
    if (!points && feature.kind() == SourceFeature::POINT) return m_stats.drop("a point in an area or line layer");
    const FeatureCut cut{index, category, feature.kind() == SourceFeature::AREA, firstLevel(layer, feature)};
    if (cut.firstLevel > layer.maxLevel) return m_stats.drop("ranked beyond the layer's last level");
    if (layer.fillTiles && layer.regions.empty()) return m_stats.drop("no tile to fill");
    if (!reachesRegions(layer, feature.geometry(), cut.firstLevel))
        return m_stats.drop(layer.fillTiles ? "no tile to fill" : "outside the layer's regions");
    const bool used = points ? placeLabels(cut, feature) : cutGeometry(cut, feature.geometry());
    if (used) {
        ++m_stats.featuresUsed;
        noteUsed(index, feature.geometry());
    } else {
        m_stats.drop(points      ? "a label without text, or its line too short at every level"
                     : layer.fillTiles ? "no tile to fill, or too small there"
                                       : "too small at every level");
    }
}

bool Tiler::cutGeometry(const FeatureCut& cut, const GEOSGeometry* geometry) {
    const RecipeLayer& layer = m_recipe.layers[cut.layer];
    if (layer.regions.empty()) return cutRepaired(cut, geometry, layer.regions);
    WorldBox extent;
    if (!m_geos.extent(geometry, extent)) return false;
    bool used = false;
    for (const auto& region : layer.regions) {
        const WorldBox reach = regionReach(region, cut.firstLevel);
        if (!reach.intersects(extent)) continue;
        auto part = m_geos.own(GEOSClipByRect_r(m_geos.handle(), geometry, reach.west, reach.south, reach.east,
                                                reach.north));
        if (part && GEOSisEmpty_r(m_geos.handle(), part.get()) == 0)
            used = cutRepaired(cut, part.get(), {region}) || used;
    }
    return used;
}

bool Tiler::cutRepaired(const FeatureCut& cut, const GEOSGeometry* geometry, const std::vector<WorldBox>& regions) {
    if (!cut.area || GEOSisValid_r(m_geos.handle(), geometry) == 1) return cutLevels(cut, geometry, regions);
    auto repaired = m_geos.own(GEOSMakeValid_r(m_geos.handle(), geometry));
    if (!repaired) {
        m_stats.drop("invalid area that could not be repaired");
        return false;
    }
    return cutLevels(cut, repaired.get(), regions);
}

bool Tiler::reachesRegions(const RecipeLayer& layer, const GEOSGeometry* geometry, int level) const {
    WorldBox extent;
    if (layer.regions.empty() || !m_geos.extent(geometry, extent)) return true;
    for (const auto& region : layer.regions) {
        if (regionReach(region, level).intersects(extent)) return true;
    }
    return false;
}

WorldBox Tiler::regionReach(const WorldBox& region, int level) {
    const double side = TileGrid::side(level);
    const double margin = kLineMarginPixels * pixelSize(level);
    return WorldBox{std::floor(region.west / side) * side, std::floor(region.south / side) * side,
                    (std::floor(region.east / side) + 1) * side, (std::floor(region.north / side) + 1) * side}
        .grown(margin);
}

// From the last level up, each level simplifying the shape of the level
// below, which has fewer points than the original.
bool Tiler::cutLevels(const FeatureCut& cut, const GEOSGeometry* geometry, const std::vector<WorldBox>& regions) {
    const RecipeLayer& layer = m_recipe.layers[cut.layer];
    GeosContext::Geometry shape;
    const GEOSGeometry* current = geometry;
    bool used = false;
    for (int level = layer.maxLevel; level >= cut.firstLevel; --level) {
        auto simpler = simplified(current, layer.simplify * pixelSize(level), cut.area);
        if (!simpler) return used;
        used = (cut.area ? cutArea(cut, simpler.get(), level, regions) : cutLine(cut, simpler.get(), level, regions)) ||
               used;
        shape = std::move(simpler);
        current = shape.get();
    }
    return used;
}

std::string Tiler::categoryOf(const RecipeLayer& layer, const SourceFeature& feature) const {
    if (layer.categoryField.empty()) return layer.category;
    auto found = layer.categoryValues.find(feature.attribute(layer.categoryField));
    return found == layer.categoryValues.end() ? layer.category : found->second;
}

int Tiler::firstLevel(const RecipeLayer& layer, const SourceFeature& feature) const {
    if (layer.rank.empty()) return layer.minLevel;
    const std::string rank = feature.attribute(layer.rank);
    if (rank.empty()) return layer.minLevel;
    const double fromRank = std::floor(std::atof(rank.c_str())) + layer.rankLevelOffset;
    return static_cast<int>(std::max<double>(layer.minLevel, std::min<double>(fromRank, Recipe::MAX_LEVEL + 1)));
}

GeosContext::Geometry Tiler::simplified(const GEOSGeometry* geometry, double tolerance, bool area) const {
    if (tolerance <= 0) return m_geos.own(GEOSGeom_clone_r(m_geos.handle(), geometry));
    return m_geos.own(area ? GEOSTopologyPreserveSimplify_r(m_geos.handle(), geometry, tolerance)
                           : GEOSSimplify_r(m_geos.handle(), geometry, tolerance));
}

bool Tiler::cutArea(const FeatureCut& cut, const GEOSGeometry* shape, int level, const std::vector<WorldBox>& regions) {
    const double pixel = pixelSize(level);
    double area = 0;
    if (!GEOSArea_r(m_geos.handle(), shape, &area) || area < kSmallestAreaPixels * pixel * pixel) return false;
    const RecipeLayer& layer = m_recipe.layers[cut.layer];
    bool used = false;
    m_cutter.cut(shape, level, 0, regions, fillTargets(layer, level), [&](const std::string& key, const GEOSGeometry* part) {
        std::vector<std::vector<uint32_t>> records;
        if (!m_triangulator.triangulate(part, records)) {
            m_stats.drop("tile parts of areas that did not triangulate");
            K7D_LOG_WARNING("Area part not triangulated: ", "tile", key, "GEOS:", m_geos.lastError());
        }
        used = used || !records.empty();
        m_tiles[key].addRecords(layer.section, static_cast<int>(cut.layer), cut.category, true, std::move(records));
    });
    return used;
}

bool Tiler::cutLine(const FeatureCut& cut, const GEOSGeometry* shape, int level, const std::vector<WorldBox>& regions) {
    const double pixel = pixelSize(level);
    WorldBox extent;
    if (!m_geos.extent(shape, extent)) return false;
    if (extent.east - extent.west < pixel && extent.north - extent.south < pixel) return false;
    const RecipeLayer& layer = m_recipe.layers[cut.layer];
    bool used = false;
    m_cutter.cut(shape, level, kLineMarginPixels * pixel, regions, fillTargets(layer, level), [&](const std::string& key, const GEOSGeometry* part) {
        std::vector<std::vector<uint32_t>> records;
        m_splitter.split(part, records);
        used = used || !records.empty();
        m_tiles[key].addRecords(layer.section, static_cast<int>(cut.layer), cut.category, false, std::move(records));
    });
    return used;
}

// A label in the one tile of each level that holds its anchor. The label of
// a line needs a text, and stands only at the levels where the line is long
// enough for it.
bool Tiler::placeLabels(const FeatureCut& cut, const SourceFeature& feature) {
    const RecipeLayer& layer = m_recipe.layers[cut.layer];
    const std::optional<LabelAnchor> anchor = LabelAnchor::of(m_geos, feature);
    if (!anchor) return false;
    const LabelPoint label = makeLabel(layer, feature, cut.layer, *anchor);
    if (feature.kind() != SourceFeature::POINT && !label.hasTexts()) return false;
    const WorldBox at{double(label.x), double(label.y), double(label.x), double(label.y)};
    bool inside = layer.regions.empty();
    for (const auto& region : layer.regions) inside = inside || region.intersects(at);
    if (!inside) return false;
    bool placed = false;
    for (int level = cut.firstLevel; level <= layer.maxLevel; ++level) {
        if (feature.kind() == SourceFeature::LINE && anchor->length < textPixels(label) * pixelSize(level)) continue;
        LabelPoint copy = label;
        m_tiles[TileGrid::keyAt(level, label.x, label.y)].addLabel(static_cast<int>(cut.layer), cut.category,
                                                                    std::move(copy));
        placed = true;
    }
    return placed;
}

LabelPoint Tiler::makeLabel(const RecipeLayer& layer, const SourceFeature& feature, size_t index,
                            const LabelAnchor& anchor) const {
    LabelPoint label;
    label.objectId = objectId(index, feature.id());
    label.x = static_cast<uint32_t>(std::lround(anchor.x));
    label.y = static_cast<uint32_t>(std::lround(anchor.y));
    for (const auto& text : layer.labels) label.texts.push_back(text.second.empty() ? "" : feature.attribute(text.second));
    if (!layer.fallbackText.empty()) label.fallbackText = feature.attribute(layer.fallbackText);
    if (!layer.rank.empty()) label.rank = std::atof(feature.attribute(layer.rank).c_str());
    const std::string angle = layer.angle.empty() ? "" : feature.attribute(layer.angle);
    if (!angle.empty()) {
        label.angle = static_cast<float>(std::atof(angle.c_str()));
    } else {
        label.angle = anchor.angle;
    }
    label.textPosition = static_cast<uint8_t>(layer.textPosition);
    label.vertical = layer.vertical;
    return label;
}

void Tiler::write(const std::string& storePath) {
    const auto start = std::chrono::steady_clock::now();
    StoreWriter writer(storePath);
    DetailWriter details(detailFolder(storePath));
    std::vector<std::string> background;
    uint64_t tileDigest = 1469598103934665603ULL;
    writeTiles(writer, background, tileDigest);
    writeDetail(details);
    writeGlobalData(writer, tileDigest, background);
    writer.addMeta("attribution", attributions());
    m_stats.storeBytes = writer.finish();
    details.commit();
    m_stats.writeSeconds = secondsSince(start);
}

void Tiler::writeTiles(StoreWriter& writer, std::vector<std::string>& background, uint64_t& tileDigest) {
    const TileEncoder encoder(m_recipe.languages);
    m_progress.start("writing", static_cast<int64_t>(m_tiles.size()));
    int64_t written = 0;
    for (const auto& tile : m_tiles) {
        const std::string record = encoder.encode(tile.first, tile.second);
        const int level = static_cast<int>(tile.first.size());
        writer.store().putTile(tile.first, record);
        digest(tileDigest, tile.first);
        digest(tileDigest, record);
        ++m_stats.tilesPerLevel[level];
        m_stats.bytesPerLevel[level] += static_cast<int64_t>(record.size());
        if (level >= m_recipe.backgroundMinLevel && level <= m_recipe.backgroundMaxLevel) background.push_back(record);
        m_progress.advance(1, ++written);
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
    if (!designs) throw std::runtime_error("cannot build the design sets of " + m_recipe.designDirectory);
    const std::string globalData(designs->getBinary(), designs->getSizeAll());
    const std::string backgroundMap = TileEncoder::group(background);
    uint64_t globalDigest = 1469598103934665603ULL;
    digest(globalDigest, globalData);
    digest(globalDigest, backgroundMap);
    service::TileStore& store = writer.store();
    store.setServiceId(m_recipe.serviceId);
    store.setVersions(m_recipe.globalVersion.empty() ? hex(globalDigest) : m_recipe.globalVersion,
                      m_recipe.localVersion.empty() ? hex(tileDigest) : m_recipe.localVersion);
    store.setGlobalData(globalData);
    store.setBackgroundMap(backgroundMap);
    m_stats.globalDataBytes = static_cast<int64_t>(globalData.size());
    m_stats.backgroundTiles = static_cast<int64_t>(background.size());
    m_stats.backgroundBytes = static_cast<int64_t>(backgroundMap.size());
}

void Tiler::noteUsed(size_t layer, const GEOSGeometry* geometry) {
    WorldBox extent;
    if (!m_geos.extent(geometry, extent)) return;
    std::optional<WorldBox>& used = m_usedExtents[layer];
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
        auto added = indoorExtents.emplace(building.second.input, box);
        added.first->second = added.first->second.joined(box);
    }
    for (const auto& extent : indoorExtents) {
        list.add(m_recipe.attributions.at(m_recipe.indoor[extent.first].source), IndoorBuilder::DETAIL_LEVEL,
                 IndoorBuilder::DETAIL_LEVEL, extent.second);
    }
    return list.json();
}

}  // namespace tolkmaps::tiler
