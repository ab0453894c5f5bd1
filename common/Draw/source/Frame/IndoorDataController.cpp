/*
 * Reads an indoor tile. parseScopeIndoorData stores the tile and layer and collects each
 * building's two-corner footprint box from the indoor header. The extract calls then walk the
 * floor entries of a layer in the tile body and append one child group of each. extractBackground
 * needs an earlier parse that found a box; extractPointData needs only a tile set by either call.
 */
#include "IndoorDataController.h"

#include <cstdint>

#include "K7DataGroup.h"
#include "K7DataLine.h"
#include "K7DataNumber.h"
#include "K7DataTile.h"
#include "TileRecords.h"

namespace qiv {

namespace {

// These are child positions within each floor entry: 1 is the plan, 2 is the points.
constexpr size_t kPlanPart = 1;
constexpr size_t kPointPart = 2;

// The indoor header: section 0 of the tile.
K7DataGroup* indoorHeader(const K7DataGroup* tile) { return K7DataTile::section(tile, K7DataTile::INDOOR_SECTION); }

}  // namespace

bool IndoorDataController::parseScopeIndoorData(const K7DataGroup* tile, int layer) {
    if (!tile) return false;
    m_tile = tile;
    m_layer = layer;
    K7DataGroup* header = indoorHeader(tile);
    // Category 1 of the header lists the buildings; with none, parsing still succeeds and collects
    // no boxes.
    K7DataGroup* buildings = header ? TileRecords::category(*header, 1) : nullptr;
    if (!buildings) return true;
    for (K7DataBase* child : buildings->getContents()) {
        auto* building = dynamic_cast<K7DataGroup*>(child);
        auto* box = building ? dynamic_cast<K7DataLine<uint32_t>*>(TileRecords::firstTagged(*building, "dp4")) : nullptr;
        // Only boxes of exactly two points count; their first and second point become the two
        // corners.
        if (!box || box->getContents().getPtNum() != 2) continue;
        const GeoDataLine& corners = box->getContents();
        m_boundBoxes.push_back({corners.x(0), corners.y(0), corners.x(1), corners.y(1)});
        m_hasArea = true;
    }
    return true;
}

bool IndoorDataController::extractBackground(std::vector<K7DataGroup*>& out) const {
    if (!m_tile || !m_hasArea) return false;
    return extractPart(out, m_layer, kPlanPart);
}

bool IndoorDataController::extractPointData(std::vector<K7DataGroup*>& out, int layer) const {
    return extractPart(out, layer, kPointPart);
}

bool IndoorDataController::extractPart(std::vector<K7DataGroup*>& out, int layer, size_t part) const {
    K7DataGroup* root = K7DataTile::body(m_tile);
    K7DataGroup* floors = root && layer > 0 ? TileRecords::category(*root, static_cast<size_t>(layer)) : nullptr;
    // A layer of 0 or below, or a missing one, appends nothing, and the result then reflects only
    // what out already held.
    if (!floors) return !out.empty();
    for (K7DataBase* child : floors->getContents()) {
        auto* entry = dynamic_cast<K7DataGroup*>(child);
        K7DataGroup* group = entry ? TileRecords::category(*entry, part) : nullptr;
        if (group && !group->getContents().empty()) out.push_back(group);
    }
    return !out.empty();
}

int IndoorDataController::getRankLevel(const K7DataGroup* tile, int layer) {
    K7DataGroup* header = indoorHeader(tile);
    K7DataGroup* layers = header ? TileRecords::category(*header, 0) : nullptr;
    // The layer is 1-based: layer 1 is the first "dly" entry of category 0, and entries of other
    // types or value kinds are skipped without being counted.
    if (!layers || layer < 1) return 0;
    int position = 0;
    for (K7DataBase* child : layers->getContents()) {
        auto* floor = dynamic_cast<K7DataNumber<int16_t>*>(child);
        if (!floor || child->getType() != "dly") continue;
        if (position++ == layer - 1) return floor->getContents();
    }
    return 0;
}

}  // namespace qiv
