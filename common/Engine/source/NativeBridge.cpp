#include "NativeBridge.h"

#include <utility>


namespace qiv {

Mutex NativeBridge::m_mutex;
NativeBridge::OutOfAreaHandler NativeBridge::m_outOfArea;
NativeBridge::FloorHandler NativeBridge::m_floor;

void NativeBridge::onOutOfArea(const std::string& engineId) {
    OutOfAreaHandler handler;
    {
        MutexLock lock(m_mutex);
        handler = m_outOfArea;
    }
    // Called outside the lock, so that a handler may replace itself.
    if (handler) handler(engineId);
}

void NativeBridge::setOutOfAreaHandler(OutOfAreaHandler handler) {
    MutexLock lock(m_mutex);
    m_outOfArea = std::move(handler);
}

void NativeBridge::updateFloorLevel(const std::string& engineId, const std::map<int, int>& floors,
                                    int selectedFloor, const std::vector<BuildingInfo>& buildings) {
    FloorHandler handler;
    {
        MutexLock lock(m_mutex);
        handler = m_floor;
    }
    if (handler) handler(engineId, floors, selectedFloor, buildings);
}

void NativeBridge::setFloorHandler(FloorHandler handler) {
    MutexLock lock(m_mutex);
    m_floor = std::move(handler);
}

}  // namespace qiv
