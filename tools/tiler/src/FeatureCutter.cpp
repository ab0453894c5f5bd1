/*
 * Turns one source feature into tile records for one recipe layer. cut picks the category and
 * first level, drops features the layer cannot use, then either places labels for a points section
 * or clips the geometry to each region's reach and cuts it. Invalid areas are repaired first, and
 * levels go from the layer's last down to its first, each simplifying the previous level's shape
 * before areas are cut and triangulated and lines cut and split. Every outcome, used or dropped
 * with a reason, lands in the returned FeatureCuts.
 */
#include "FeatureCutter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "LabelAnchor.h"
#include "Log.h"
#include "TileGrid.h"

namespace tolkmaps::tiler {

namespace {

constexpr double kTilePixels = 256;
// Lines reach this many pixels into the neighbouring tiles, so that their
// ends and joins meet across tile edges.
constexpr double kLineMarginPixels = 4;
// Areas smaller than this share of a pixel at a level are left out there.
constexpr double kSmallestAreaPixels = 0.25;

// World units per pixel at a level: the tile side over 256.
double pixelSize(int level) { return TileGrid::side(level) / kTilePixels; }

// About how many pixels of a 256-pixel tile the longest text of a label
// takes along a line: characters (not bytes) times a street name's width.
constexpr double kLabelPixelsPerCharacter = 6;

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "Straße" is 7 bytes but 6
// characters, giving 36 pixels.
double textPixels(const LabelPoint& label) {
    size_t longest = 0;
    for (const auto& text : label.texts) {
        size_t characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        longest = std::max(longest, characters);
    }
    return static_cast<double>(longest) * kLabelPixelsPerCharacter;
}

}  // namespace

// The cutter, triangulator and splitter are built on m_geos, which is declared before them and so
// already exists.
FeatureCutter::FeatureCutter(const Recipe& recipe, const std::map<int, TileSet>& fillTargets)
    : m_recipe(recipe), m_fillTargets(fillTargets), m_cutter(m_geos), m_triangulator(m_geos), m_splitter(m_geos) {}

uint64_t FeatureCutter::objectId(size_t layerIndex, int64_t featureId) {
    // Adding 1 keeps layer 0 off the zero upper bits; the feature id is masked to 48 bits. Layer 2
    // with feature 5 gives (3 << 48) | 5.
    return (static_cast<uint64_t>(layerIndex + 1) << 48) | (static_cast<uint64_t>(featureId) & 0xFFFFFFFFFFFFULL);
}

FeatureCuts FeatureCutter::cut(size_t index, const SourceFeature& feature) {
    const RecipeLayer& layer = m_recipe.layers[index];
    FeatureCuts out;
    out.layer = index;
    out.category = categoryOf(layer, feature);
    if (out.category.empty()) {
        out.drop("no category for its attribute value");
        return out;
    }
    const bool points = layer.section == RecipeLayer::POINTS;
    const FeatureCut cut{layer, feature.kind() == SourceFeature::AREA, firstLevel(layer, feature), out};
    // Only the first check that fails records its reason.
    if (!points && feature.kind() == SourceFeature::POINT) {
        out.drop("a point in an area or line layer");
    } else if (cut.firstLevel > layer.maxLevel) {
        out.drop("ranked beyond the layer's last level");
    } else if (layer.fillTiles && layer.regions.empty()) {
        out.drop("no tile to fill");
    } else if (!reachesRegions(layer, feature.geometry(), cut.firstLevel)) {
        out.drop(layer.fillTiles ? "no tile to fill" : "outside the layer's regions");
    } else if (points ? placeLabels(cut, feature) : cutGeometry(cut, feature.geometry())) {
        out.used = true;
        WorldBox extent;
        // The extent is kept only when GEOS can measure it.
        if (m_geos.extent(feature.geometry(), extent)) out.extent = extent;
    } else {
        out.drop(points            ? "a label without text, or its line too short at every level"
                 : layer.fillTiles ? "no tile to fill, or too small there"
                                   : "too small at every level");
    }
    return out;
}

bool FeatureCutter::cutGeometry(const FeatureCut& cut, const GEOSGeometry* geometry) {
    // Without regions the whole geometry is cut, with an empty region list.
    if (cut.layer.regions.empty()) return cutRepaired(cut, geometry, cut.layer.regions);
    WorldBox extent;
    if (!m_geos.extent(geometry, extent)) return false;
    bool used = false;
    for (const auto& region : cut.layer.regions) {
        const WorldBox reach = regionReach(region, cut.firstLevel);
        if (!reach.intersects(extent)) continue;
        auto part = m_geos.own(GEOSClipByRect_r(m_geos.handle(), geometry, reach.west, reach.south, reach.east,
                                                reach.north));
        // A failed or empty clip is skipped; a geometry over two regions is cut once for each,
        // with only that region.
        if (part && GEOSisEmpty_r(m_geos.handle(), part.get()) == 0)
            used = cutRepaired(cut, part.get(), {region}) || used;
    }
    return used;
}

bool FeatureCutter::cutRepaired(const FeatureCut& cut, const GEOSGeometry* geometry,
                                const std::vector<WorldBox>& regions) {
    // Lines and valid areas pass as they are; only invalid areas are repaired.
    if (!cut.area || GEOSisValid_r(m_geos.handle(), geometry) == 1) return cutLevels(cut, geometry, regions);
    auto repaired = m_geos.own(GEOSMakeValid_r(m_geos.handle(), geometry));
    if (!repaired) {
        cut.out.drop("invalid area that could not be repaired");
        return false;
    }
    return cutLevels(cut, repaired.get(), regions);
}

bool FeatureCutter::reachesRegions(const RecipeLayer& layer, const GEOSGeometry* geometry, int level) const {
    WorldBox extent;
    // No regions, or an extent that cannot be measured, counts as reaching.
    if (layer.regions.empty() || !m_geos.extent(geometry, extent)) return true;
    for (const auto& region : layer.regions) {
        if (regionReach(region, level).intersects(extent)) return true;
    }
    return false;
}

// With a tile side of 10, a region from 12 to 25 west to east snaps to 10 and 30, then grows by
// four pixels.
WorldBox FeatureCutter::regionReach(const WorldBox& region, int level) {
    const double side = TileGrid::side(level);
    const double margin = kLineMarginPixels * pixelSize(level);
    return WorldBox{std::floor(region.west / side) * side, std::floor(region.south / side) * side,
                    (std::floor(region.east / side) + 1) * side, (std::floor(region.north / side) + 1) * side}
        .grown(margin);
}

// From the last level up, each level simplifying the shape of the level
// below, which has fewer points than the original.
bool FeatureCutter::cutLevels(const FeatureCut& cut, const GEOSGeometry* geometry,
                              const std::vector<WorldBox>& regions) {
    GeosContext::Geometry shape;
    const GEOSGeometry* current = geometry;
    bool used = false;
    for (int level = cut.layer.maxLevel; level >= cut.firstLevel; --level) {
        // The tolerance is in pixels of the level; areas use the topology-preserving
        // simplification. If it fails, what higher levels used still counts.
        auto simpler = simplified(current, cut.layer.simplify * pixelSize(level), cut.area);
        if (!simpler) return used;
        used = (cut.area ? cutArea(cut, simpler.get(), level, regions) : cutLine(cut, simpler.get(), level, regions)) ||
               used;
        // Keeps the simplified shape alive, since current points into it for the next level.
        shape = std::move(simpler);
        current = shape.get();
    }
    return used;
}

std::string FeatureCutter::categoryOf(const RecipeLayer& layer, const SourceFeature& feature) {
    if (layer.categoryField.empty()) return layer.category;
    auto found = layer.categoryValues.find(feature.attribute(layer.categoryField));
    // A value missing from the map also falls back to the layer's category, which cut drops when
    // empty.
    return found == layer.categoryValues.end() ? layer.category : found->second;
}

int FeatureCutter::firstLevel(const RecipeLayer& layer, const SourceFeature& feature) {
    if (layer.rank.empty()) return layer.minLevel;
    const std::string rank = feature.attribute(layer.rank);
    if (rank.empty()) return layer.minLevel;
    // Floor of the rank plus the offset, clamped between minLevel and MAX_LEVEL + 1: rank "7.8"
    // with offset 2 gives 9, raised to 10 when minLevel is 10. A rank that is not a number reads
    // as 0.
    const double fromRank = std::floor(std::atof(rank.c_str())) + layer.rankLevelOffset;
    return static_cast<int>(std::max<double>(layer.minLevel, std::min<double>(fromRank, Recipe::MAX_LEVEL + 1)));
}

const TileSet* FeatureCutter::fillTargets(const RecipeLayer& layer, int level) const {
    static const TileSet kNone;
    if (!layer.fillTiles) return nullptr;
    auto found = m_fillTargets.find(level);
    // Null means no fill limit; a fill layer with no targets at a level gets an empty set, so it
    // fills nothing there.
    return found == m_fillTargets.end() ? &kNone : &found->second;
}

GeosContext::Geometry FeatureCutter::simplified(const GEOSGeometry* geometry, double tolerance, bool area) const {
    // A zero or negative tolerance still gives an owned copy.
    if (tolerance <= 0) return m_geos.own(GEOSGeom_clone_r(m_geos.handle(), geometry));
    return m_geos.own(area ? GEOSTopologyPreserveSimplify_r(m_geos.handle(), geometry, tolerance)
                           : GEOSSimplify_r(m_geos.handle(), geometry, tolerance));
}

bool FeatureCutter::cutArea(const FeatureCut& cut, const GEOSGeometry* shape, int level,
                            const std::vector<WorldBox>& regions) {
    const double pixel = pixelSize(level);
    double area = 0;
    // A failed area measure also leaves the area out at this level.
    if (!GEOSArea_r(m_geos.handle(), shape, &area) || area < kSmallestAreaPixels * pixel * pixel) return false;
    bool used = false;
    m_cutter.cut(shape, level, 0, regions, fillTargets(cut.layer, level), [&](const std::string& key, const GEOSGeometry* part) {
        std::vector<std::vector<uint32_t>> records;
        // A part that fails to triangulate is still pushed with its records, and each such part
        // adds one drop.
        if (!m_triangulator.triangulate(part, records)) {
            cut.out.drop("tile parts of areas that did not triangulate");
            K7D_LOG_WARNING("Area part not triangulated: ", "tile", key, "GEOS:", m_geos.lastError());
        }
        used = used || !records.empty();
        // The part is pushed even without records, so the tile is still named.
        cut.out.parts.push_back({key, true, std::move(records)});
    });
    return used;
}

bool FeatureCutter::cutLine(const FeatureCut& cut, const GEOSGeometry* shape, int level,
                            const std::vector<WorldBox>& regions) {
    const double pixel = pixelSize(level);
    WorldBox extent;
    if (!m_geos.extent(shape, extent)) return false;
    // A line spanning less than a pixel both across and up is left out at this level.
    if (extent.east - extent.west < pixel && extent.north - extent.south < pixel) return false;
    bool used = false;
    m_cutter.cut(shape, level, kLineMarginPixels * pixel, regions, fillTargets(cut.layer, level), [&](const std::string& key, const GEOSGeometry* part) {
        std::vector<std::vector<uint32_t>> records;
        m_splitter.split(part, records);
        used = used || !records.empty();
        cut.out.parts.push_back({key, false, std::move(records)});
    });
    return used;
}

// A label in the one tile of each level that holds its anchor. The label of
// a line needs a text, and stands only at the levels where the line is long
// enough for it.
bool FeatureCutter::placeLabels(const FeatureCut& cut, const SourceFeature& feature) {
    const RecipeLayer& layer = cut.layer;
    const std::optional<LabelAnchor> anchor = LabelAnchor::of(m_geos, feature);
    if (!anchor) return false;
    const LabelPoint label = makeLabel(layer, feature, cut.out.layer, *anchor);
    // A point may stand without text; a line or area label needs some.
    if (feature.kind() != SourceFeature::POINT && !label.hasTexts()) return false;
    // The anchor as a box of zero size, so that an anchor on a region's edge counts as inside.
    const WorldBox at{double(label.x), double(label.y), double(label.x), double(label.y)};
    bool inside = layer.regions.empty();
    for (const auto& region : layer.regions) inside = inside || region.intersects(at);
    if (!inside) return false;
    bool placed = false;
    for (int level = cut.firstLevel; level <= layer.maxLevel; ++level) {
        // A ten-character text needs 60 pixels, so the line's anchor length must be at least 60
        // times the pixel size.
        if (feature.kind() == SourceFeature::LINE && anchor->length < textPixels(label) * pixelSize(level)) continue;
        cut.out.labels.push_back({TileGrid::keyAt(level, label.x, label.y), label});
        placed = true;
    }
    return placed;
}

LabelPoint FeatureCutter::makeLabel(const RecipeLayer& layer, const SourceFeature& feature, size_t index,
                                    const LabelAnchor& anchor) const {
    LabelPoint label;
    label.objectId = objectId(index, feature.id());
    label.x = static_cast<uint32_t>(std::lround(anchor.x));
    label.y = static_cast<uint32_t>(std::lround(anchor.y));
    // One text for each label entry, empty when the entry names no field, so that positions stay
    // in step.
    for (const auto& text : layer.labels) label.texts.push_back(text.second.empty() ? "" : feature.attribute(text.second));
    if (!layer.fallbackText.empty()) label.fallbackText = feature.attribute(layer.fallbackText);
    if (!layer.rank.empty()) label.rank = std::atof(feature.attribute(layer.rank).c_str());
    const std::string angle = layer.angle.empty() ? "" : feature.attribute(layer.angle);
    // A nonempty angle attribute overrides the anchor's angle; "0" gives 0.
    if (!angle.empty()) {
        label.angle = static_cast<float>(std::atof(angle.c_str()));
    } else {
        label.angle = anchor.angle;
    }
    label.textPosition = static_cast<uint8_t>(layer.textPosition);
    label.vertical = layer.vertical;
    return label;
}

}  // namespace tolkmaps::tiler
