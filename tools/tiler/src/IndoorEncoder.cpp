/*
 * Builds the record of one indoor detail tile: encode puts a quad-key header before an indoor
 * root, indoorHeader fills the root's first group with the tile's floor values and one group per
 * building, and layerEntry adds, per floor and building, the floor's name and building id beside
 * the plan and point sections that TileEncoder makes. Every group is made with new and passed to
 * its parent through addContents, and only the top record, held on the stack, goes to
 * RecordMaker::encoded. Both the header's floor list and the per-layer groups iterate tile.floors,
 * so they follow its ascending keys in the same order.
 */
#include "IndoorEncoder.h"

#include <cmath>

#include "FloorNumbering.h"
#include "K7DataCtg.h"
#include "K7DataLine.h"
#include "K7DataNumber.h"
#include "K7DataQak.h"
#include "K7DataText.h"
#include "RecipeLayer.h"
#include "RecordMaker.h"

namespace tolkmaps::tiler {

namespace {

// Narrowed to int16_t, the width of the "dly" record, for both layer floors and a building's
// floors.
K7DataBase* floorValue(int floor) { return RecordMaker::number<K7DataNumber<int16_t>>("dly", static_cast<int16_t>(floor)); }

K7DataBase* buildingNumber(uint64_t id) { return RecordMaker::number<K7DataNumber<uint64_t>>("sno", id); }

K7DataBase* name(const std::string& value) {
    auto* record = new K7DataText();
    record->setType("dtn");
    record->editContents() = value;
    return record;
}

// The box as two corners in whole world units that still hold it.
K7DataBase* boxCorners(const WorldBox& box) {
    auto* corners = new K7DataLine<uint32_t>();
    corners->setType("dp4");
    // Flooring the south-west corner and ceiling the north-east one only widens the box: west 10.4
    // and east 12.1 become 10 and 13, so the whole-unit corners still hold the footprint.
    corners->editContents().addCoord(std::floor(box.west), std::floor(box.south));
    corners->editContents().addCoord(std::ceil(box.east), std::ceil(box.north));
    return corners;
}

}  // namespace

std::string IndoorEncoder::encode(const std::string& quadKey, const IndoorTile& tile,
                                  const std::map<uint64_t, IndoorBuilding>& buildings) const {
    K7DataCtg record;
    auto* header = new K7DataCtg();
    header->addContents(RecordMaker::text<K7DataQak>(quadKey));
    record.addContents(header);
    auto* root = new K7DataCtg();
    // The indoor header has to be the root's first child, because the kit finds it as section 0
    // before the per-layer groups.
    root->addContents(indoorHeader(tile, buildings));
    for (const auto& floor : tile.floors) {
        auto* layer = new K7DataCtg();
        // floor.second is keyed by building id, so the entries of one layer come out in ascending
        // id order.
        for (const auto& plan : floor.second) layer->addContents(layerEntry(floor.first, plan.first, plan.second));
        root->addContents(layer);
    }
    record.addContents(root);
    return RecordMaker::encoded(record);
}

K7DataGroup* IndoorEncoder::indoorHeader(const IndoorTile& tile, const std::map<uint64_t, IndoorBuilding>& buildings) {
    auto* layers = new K7DataCtg();
    for (const auto& floor : tile.floors) layers->addContents(floorValue(floor.first));
    auto* list = new K7DataCtg();
    // at throws std::out_of_range when the tile names a building that the map lacks, so the caller
    // must pass every building of tile.buildings.
    for (uint64_t id : tile.buildings) list->addContents(buildingGroup(buildings.at(id)));
    auto* header = new K7DataCtg();
    header->addContents(layers);
    header->addContents(list);
    return header;
}

K7DataGroup* IndoorEncoder::buildingGroup(const IndoorBuilding& building) {
    auto* floors = new K7DataCtg();
    auto* orders = new K7DataCtg();
    // Pre-increment gives the first floor order 1: floors -2, 0, 1 get orders 1, 2, 3, parallel to
    // the "dly" values beside them.
    int16_t order = 0;
    for (int floor : building.floors) {
        floors->addContents(floorValue(floor));
        orders->addContents(RecordMaker::number<K7DataNumber<int16_t>>("dnm", ++order));
    }
    auto* group = new K7DataCtg();
    group->addContents(floors);
    group->addContents(orders);
    group->addContents(buildingNumber(building.id));
    group->addContents(boxCorners(building.box));
    group->addContents(floorValue(FloorNumbering::defaultFloor(building.floors)));
    // A building without a name gets no "dtn" record, so readers find the name only as an optional
    // last member.
    if (!building.name.empty()) group->addContents(name(building.name));
    return group;
}

K7DataGroup* IndoorEncoder::layerEntry(int floor, uint64_t building, const TileContent& plan) const {
    auto* info = new K7DataCtg();
    info->addContents(name(FloorNumbering::name(floor)));
    info->addContents(buildingNumber(building));
    auto* entry = new K7DataCtg();
    entry->addContents(info);
    // The plan goes through the background section's encoding, while the point section needs the
    // m_tiles instance, which is why this method is not static.
    entry->addContents(TileEncoder::geometrySection(plan, RecipeLayer::BACKGROUND));
    entry->addContents(m_tiles.pointSection(plan));
    return entry;
}

}  // namespace tolkmaps::tiler
