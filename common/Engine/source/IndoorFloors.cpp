/*
 * Holds one map's indoor floor state for the view thread and the frame thread. The selection is an
 * atomic that either side may write. Frames call focus, which re-reads buildings only when the
 * tile set changed, then chooseFloor and the lookups. The focused buildings and camera target sit
 * behind m_mutex, so view-side queries see the last frame's focus.
 */
#include "IndoorFloors.h"

#include "K7DataCtg.h"

namespace qiv {

std::vector<BuildingInfo> IndoorFloors::focusedBuildings() {
    std::vector<BuildingInfo> focused;
    {
        MutexLock lock(m_mutex);
        // The lock is held only while building the copy; m_selected is atomic and is stamped onto
        // the copies after the lock is released.
        focused = m_proc.getFocusedBuilding(m_target);
    }
    // The stored buildings carry no selection, so each copy is given the value selected now. A
    // selection made after the copy is not reflected.
    for (BuildingInfo& building : focused) building.currentFloor = m_selected;
    return focused;
}

bool IndoorFloors::activate(uint64_t buildingId, int floor) {
    for (const BuildingInfo& building : focusedBuildings()) {
        // Only the focused buildings count: a building outside the last frame's focus, or one
        // without `floor`, leaves the selection unchanged.
        if (building.id != buildingId || !building.hasFloor(floor)) continue;
        m_selected = floor;
        return true;
    }
    return false;
}

std::vector<BuildingInfo> IndoorFloors::focus(const std::map<std::string, TileRef>& tiles, const PointLF& target) {
    MutexLock lock(m_mutex);
    readTiles(tiles);
    m_target = target;
    // m_target is stored so focusedBuildings can repeat this lookup from the view thread without a
    // frame.
    return m_proc.getFocusedBuilding(target);
}

void IndoorFloors::readTiles(const std::map<std::string, TileRef>& tiles) {
    // A view that stays put keeps its tiles: their buildings are read once.
    if (tiles == m_tiles) return;
    m_tiles = tiles;
    // IndoorProc takes raw group pointers; the TileRefs kept in m_tiles hold those tiles while
    // m_proc refers to them.
    std::map<std::string, const K7DataGroup*> records;
    for (const auto& [key, tile] : tiles) records.emplace(key, tile.get());
    m_proc.analyzeIndoorInfo(records);
}

int IndoorFloors::chooseFloor(const std::vector<BuildingInfo>& focused) {
    int selected = m_selected;
    // focused must not be empty: front() is read whenever nothing was selected yet, and drawIndoor
    // calls this only after checking.
    int floor = selected == IndoorProc::kNoFloor ? focused.front().defaultFloor : selected;
    if (!IndoorProc::existLayer(floor, focused)) floor = IndoorProc::getNearestLayer(floor, focused);
    // A choice the view made since this frame read the selection survives.
    if (!m_selected.compare_exchange_strong(selected, floor)) return selected;
    return floor;
}

int IndoorFloors::layerIndex(const std::string& key, int floor) {
    MutexLock lock(m_mutex);
    return m_proc.getIndex(key, floor);
}

std::vector<BuildingInfo> IndoorFloors::buildingsWith(int floor) {
    std::vector<BuildingInfo> buildings;
    MutexLock lock(m_mutex);
    m_proc.getBuilding(floor, buildings);
    return buildings;
}

}  // namespace qiv
