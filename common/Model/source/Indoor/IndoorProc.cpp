/*
 * Turns indoor tiles into per-tile QuadRecords, kept in m_quads by quad key, and answers
 * floor-selection queries over them. readTile fills a record in a fixed order: the layer list,
 * then the buildings, then the floor names, which need both of the others. The queries return
 * copies, walk tiles in key order and deduplicate buildings by id. So a building spread over
 * several tiles counts once, taken from the first tile that holds it. The static helpers work only
 * on the lists they are given.
 */
#include "IndoorProc.h"

#include <cstdlib>
#include <set>

#include "DesignRecord.h"
#include "K7DataGroup.h"
#include "K7DataLine.h"
#include "K7DataNumber.h"
#include "K7DataText.h"
#include "K7DataTile.h"

namespace qiv {

namespace {

// These are child positions within the groups of the tile layout. Each constant names one slot,
// even where two share a value.
constexpr size_t kHeaderChild = 0;
constexpr size_t kLayerListChild = 0;
constexpr size_t kBuildingListChild = 1;
constexpr size_t kFloorValuesChild = 0;
constexpr size_t kFloorOrdersChild = 1;
constexpr size_t kFloorInfoChild = 0;

// The int16 values of the records tagged `tag` in `group`, in order.
std::vector<int> numbers(K7DataGroup* group, const char* tag) {
    std::vector<int> values;
    // A missing group, a child with another tag, or a record that is not an int16 number adds
    // nothing.
    if (!group) return values;
    for (K7DataBase* child : group->getContents()) {
        if (child->getType() != tag) continue;
        if (auto* number = dynamic_cast<K7DataNumber<int16_t>*>(child)) values.push_back(number->getContents());
    }
    return values;
}

uint64_t buildingId(K7DataGroup& group) {
    auto* id = DesignRecord::first<K7DataNumber<uint64_t>>(group, "sno");
    // Buildings without an "sno" record all get id 0.
    return id ? id->getContents() : 0;
}

}  // namespace

void IndoorProc::analyzeIndoorInfo(const std::map<std::string, const K7DataGroup*>& tiles) {
    // The map is cleared first, so tiles missing from `tiles` are dropped, and a null tile gets no
    // entry at all.
    m_quads.clear();
    for (const auto& [key, tile] : tiles) {
        if (tile) m_quads[key] = readTile(*tile);
    }
}

QuadRecord IndoorProc::readTile(const K7DataGroup& tile) {
    QuadRecord record;
    K7DataGroup* root = K7DataTile::body(&tile);
    K7DataGroup* header = root ? K7DataTile::category(*root, kHeaderChild) : nullptr;
    // A tile without a body or header yields an empty record, which is still stored under its key.
    if (!header) return record;
    readLayers(*header, record);
    readBuildings(*header, record);
    nameFloors(*root, record);
    return record;
}

void IndoorProc::readLayers(K7DataGroup& header, QuadRecord& record) {
    const std::vector<int> floors = numbers(K7DataTile::category(header, kLayerListChild), "dly");
    for (size_t layer = 0; layer < floors.size(); ++layer) {
        // The position is the layer index, and a repeated floor value keeps its last position. For
        // example, [-10, 10, 10] maps 10 to layer 2.
        record.layerByFloor[floors[layer]] = static_cast<int>(layer);
    }
}

void IndoorProc::readBuildings(K7DataGroup& header, QuadRecord& record) {
    K7DataGroup* list = K7DataTile::category(header, kBuildingListChild);
    if (!list) return;
    std::set<uint64_t> seen;
    for (K7DataBase* child : list->getContents()) {
        auto* group = dynamic_cast<K7DataGroup*>(child);
        // Only the first building of each id is kept, so of several buildings without an "sno"
        // only the first survives.
        if (!group || !seen.insert(buildingId(*group)).second) continue;
        record.buildings.push_back(readBuilding(*group));
    }
}

BuildingInfo IndoorProc::readBuilding(K7DataGroup& group) {
    BuildingInfo building;
    building.id = buildingId(group);
    const std::vector<int> values = numbers(K7DataTile::category(group, kFloorValuesChild), "dly");
    const std::vector<int> orders = numbers(K7DataTile::category(group, kFloorOrdersChild), "dnm");
    // A floor without its order number is not a floor the tile describes.
    for (size_t floor = 0; floor < values.size() && floor < orders.size(); ++floor) {
        building.floors.push_back({values[floor], orders[floor], std::string()});
        if (values[floor] > 0) building.noUpperFloor = false;
    }
    if (auto* box = DesignRecord::first<K7DataLine<uint32_t>>(group, "dp4")) {
        const GeoDataLine& corners = box->getContents();
        // The box is taken only when it has exactly two corners; otherwise the area stays zeroed.
        if (corners.getPtNum() == 2) {
            building.area = {PointLF(corners.x(0), corners.y(0)), PointLF(corners.x(1), corners.y(1))};
        }
    }
    if (auto* floor = DesignRecord::first<K7DataNumber<int16_t>>(group, "dly")) {
        building.defaultFloor = floor->getContents();
    }
    if (auto* name = DesignRecord::first<K7DataText>(group, "dtn")) building.name = name->getContents();
    return building;
}

void IndoorProc::nameFloors(K7DataGroup& root, QuadRecord& record) {
    std::map<int, int> floorByLayer;
    for (const auto& [floor, layer] : record.layerByFloor) floorByLayer[layer] = floor;
    for (size_t layer = 0;; ++layer) {
        K7DataGroup* floors = K7DataTile::category(root, layer + 1);
        if (!floors) break;
        const auto value = floorByLayer.find(static_cast<int>(layer));
        // A layer missing from the layer map falls back to floor value 0, so its names go to
        // floors of value 0.
        const int floorValue = value != floorByLayer.end() ? value->second : 0;
        for (K7DataBase* child : floors->getContents()) {
            auto* entry = dynamic_cast<K7DataGroup*>(child);
            K7DataGroup* info = entry ? K7DataTile::category(*entry, kFloorInfoChild) : nullptr;
            auto* name = info ? DesignRecord::first<K7DataText>(*info, "dtn") : nullptr;
            if (!name) continue;
            const uint64_t id = buildingId(*info);
            for (BuildingInfo& building : record.buildings) {
                if (building.id != id) continue;
                for (FloorInfo& floor : building.floors) {
                    // Every building in this tile with the entry's id gets the name on each of its
                    // floors of that value.
                    if (floor.value == floorValue) floor.name = name->getContents();
                }
            }
        }
    }
}

std::vector<BuildingInfo> IndoorProc::getFocusedBuilding(const PointLF& point) const {
    std::vector<BuildingInfo> focused;
    std::set<uint64_t> seen;
    for (const auto& [key, record] : m_quads) {
        for (const BuildingInfo& building : record.buildings) {
            // Buildings without floors are never focused, and the box test includes its edges.
            if (building.floors.empty() || !within(point, building.area[0], building.area[1])) continue;
            if (!seen.insert(building.id).second) continue;
            focused.push_back(building);
            focused.back().focused = true;
        }
    }
    return focused;
}

void IndoorProc::getBuilding(int floor, std::vector<BuildingInfo>& out) const {
    std::set<uint64_t> seen;
    // Ids already in `out` count as seen, so repeated calls never append the same building twice.
    for (const BuildingInfo& building : out) seen.insert(building.id);
    for (const auto& [key, record] : m_quads) {
        for (const BuildingInfo& building : record.buildings) {
            if (building.hasFloor(floor) && seen.insert(building.id).second) out.push_back(building);
        }
    }
}

bool IndoorProc::existLayer(int floor, const std::vector<BuildingInfo>& buildings) {
    for (const BuildingInfo& building : buildings) {
        if (building.hasFloor(floor)) return true;
    }
    return false;
}

int IndoorProc::getNearestLayer(int floor, const std::vector<BuildingInfo>& buildings) {
    std::vector<int> values;
    std::set<int> seen;
    for (const BuildingInfo& building : buildings) {
        for (const FloorInfo& info : building.floors) {
            if (seen.insert(info.value).second) values.push_back(info.value);
        }
    }
    if (values.empty()) return floor;
    const int first = values.front();
    const int last = values.back();
    // Values keep their order of first appearance rather than being sorted. Floors [-10, 10, 20]
    // give ends -10 and 20, and floor 15 picks 20 (5 away against 25). On a tie the first value is
    // kept.
    return std::abs(floor - last) < std::abs(floor - first) ? last : first;
}

void IndoorProc::createFloorList(const std::vector<BuildingInfo>& buildings, std::map<int, int>& list) {
    for (const BuildingInfo& building : buildings) {
        for (const FloorInfo& floor : building.floors) {
            const auto stored = list.find(floor.value);
            // Entries already in `list` take part, and each value keeps its smallest order.
            if (stored == list.end() || floor.order < stored->second) list[floor.value] = floor.order;
        }
    }
    // Ascending floor values get strictly increasing order numbers, none 0
    // after the first.
    bool first = true;
    int previous = 0;
    for (auto& [value, order] : list) {
        // For example, orders {-10: 1, 10: 1, 20: 0} become {-10: 1, 10: 11, 20: 20}. The first
        // entry is never changed.
        if (!first) {
            while (order <= previous || order == 0) order += 10;
        }
        first = false;
        previous = order;
    }
}

int IndoorProc::getIndex(const std::string& key, int floor) const {
    const auto record = m_quads.find(key);
    if (record == m_quads.end()) return -1;
    const auto layer = record->second.layerByFloor.find(floor);
    return layer != record->second.layerByFloor.end() ? layer->second : -1;
}

bool IndoorProc::within(const PointLF& point, const PointLF& minimum, const PointLF& maximum) {
    return point.x >= minimum.x && point.x <= maximum.x && point.y >= minimum.y && point.y <= maximum.y;
}

}  // namespace qiv
