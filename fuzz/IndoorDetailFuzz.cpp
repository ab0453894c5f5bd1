// Feeds arbitrary bytes to the indoor detail reader: what decodes is read
// into buildings and floors. Every focused building must have floors and hold
// the point in its box, each id once, and the floor list built from them
// must rise strictly with the floor value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "FloorNames.h"
#include "IndoorProc.h"
#include "K7DataCtg.h"

namespace {

void checkFocused(const std::vector<qiv::BuildingInfo>& focused, const qiv::PointLF& point) {
    std::set<uint64_t> ids;
    for (const qiv::BuildingInfo& building : focused) {
        if (building.floors.empty() || !ids.insert(building.id).second) std::abort();
        if (!qiv::IndoorProc::within(point, building.area[0], building.area[1])) std::abort();
    }
}

void checkFloorList(const std::vector<qiv::BuildingInfo>& focused) {
    std::map<int, int> floors;
    qiv::IndoorProc::createFloorList(focused, floors);
    bool first = true;
    int previous = 0;
    for (const auto& [value, order] : floors) {
        if (!first && order <= previous) std::abort();
        first = false;
        previous = order;
        qiv::FloorNames::FloorValueToFloorName(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    K7DataCtg tile;
    if (!tile.setBinaryBounded(reinterpret_cast<const char*>(data), size)) return 0;
    qiv::IndoorProc indoor;
    indoor.analyzeIndoorInfo({{"0", &tile}});
    for (const auto& [key, record] : indoor.quads()) {
        for (const qiv::BuildingInfo& building : record.buildings) {
            const qiv::PointLF centre((building.area[0].x + building.area[1].x) / 2,
                                      (building.area[0].y + building.area[1].y) / 2);
            const std::vector<qiv::BuildingInfo> focused = indoor.getFocusedBuilding(centre);
            checkFocused(focused, centre);
            checkFloorList(focused);
            qiv::IndoorProc::getNearestLayer(building.defaultFloor, focused);
        }
    }
    return 0;
}
