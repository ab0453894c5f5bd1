#include "NativeBridge.h"

#include <utility>

#include "Mutex.h"

namespace qiv {

namespace {
// The handlers the view installed, process-wide. Innermost in the lock
// order: let go before a handler runs.
Mutex s_mutex;
NativeBridge::OutOfAreaHandler s_outOfArea TM_GUARDED_BY(s_mutex);
NativeBridge::FloorHandler s_floor TM_GUARDED_BY(s_mutex);
}  // namespace

void NativeBridge::onOutOfArea(const std::string& engineId) {
    OutOfAreaHandler handler;
    {
        MutexLock lock(s_mutex);
        handler = s_outOfArea;
    }
    // Called outside the lock, so that a handler may replace itself.
    if (handler) handler(engineId);
}

void NativeBridge::setOutOfAreaHandler(OutOfAreaHandler handler) {
    MutexLock lock(s_mutex);
    s_outOfArea = std::move(handler);
}

void NativeBridge::updateFloorLevel(const std::string& engineId, const std::map<int, int>& floors,
                                    int selectedFloor, const std::vector<BuildingInfo>& buildings) {
    FloorHandler handler;
    {
        MutexLock lock(s_mutex);
        handler = s_floor;
    }
    if (handler) handler(engineId, floors, selectedFloor, buildings);
}

void NativeBridge::setFloorHandler(FloorHandler handler) {
    MutexLock lock(s_mutex);
    s_floor = std::move(handler);
}

}  // namespace qiv
