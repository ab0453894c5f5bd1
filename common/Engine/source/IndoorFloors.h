#ifndef TOLKMAPS_ENGINE_INDOORFLOORS_H
#define TOLKMAPS_ENGINE_INDOORFLOORS_H

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BuildingInfo.h"
#include "CoordTypes.h"
#include "IndoorProc.h"
#include "MemoryCache.h"
#include "Mutex.h"

namespace qiv {

// One map's indoor floors as the view and the frames share them: whether
// floors are shown, the selected floor value (tenths of a storey) and the
// buildings of the detail tiles the last frame read, focused around its
// camera target.
//
// Threads: any. The selection is one atomic value that the view and frames
// both write; the buildings are read under a lock of their own, taken alone
// (never together with the camera lock).
class IndoorFloors {
public:
    // Whether frames show floors; on by default.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    // The selected floor value; IndoorProc::kNoFloor before any was chosen.
    void select(int floor) { m_selected = floor; }
    int selected() const { return m_selected; }
    // Copies of the buildings with floors under the last frame's camera
    // target, each with its current floor set to the selected one.
    std::vector<BuildingInfo> focusedBuildings();
    // Selects `floor` if the focused building `buildingId` has it; answers
    // whether it did.
    bool activate(uint64_t buildingId, int floor);

    // The frame's side. Takes the buildings of `tiles` (read again only when
    // they are not the tiles read last) and the camera target (world units),
    // and answers the buildings focused there.
    std::vector<BuildingInfo> focus(const std::map<std::string, TileRef>& tiles, const PointLF& target);
    // The floor to draw for the focused buildings: the selected one, else the
    // first building's default floor, moved to the nearer end of their range
    // when they do not have it. Stored as the selection unless a choice was
    // made meanwhile, which is then answered.
    int chooseFloor(const std::vector<BuildingInfo>& focused);
    // The layer index of `floor` in the tile of `key`; negative when it has none.
    int layerIndex(const std::string& key, int floor);
    // Copies of the buildings that have `floor`.
    std::vector<BuildingInfo> buildingsWith(int floor);

private:
    void readTiles(const std::map<std::string, TileRef>& tiles) TM_REQUIRES(m_mutex);

    std::atomic<bool> m_enabled{true};
    // The one selected floor value, written by the view and by frames.
    std::atomic<int> m_selected{IndoorProc::kNoFloor};
    // Guards the buildings read last. Innermost in the lock order: taken under
    // the frame lock or alone, and takes no other lock while held.
    Mutex m_mutex;
    IndoorProc m_proc TM_GUARDED_BY(m_mutex);
    // The detail tiles m_proc was read from, held so that a tile compared
    // with them is never a new one at a freed one's address.
    std::map<std::string, TileRef> m_tiles TM_GUARDED_BY(m_mutex);
    // The camera target (world units) of the last frame, where buildings are focused.
    PointLF m_target TM_GUARDED_BY(m_mutex);
};

}  // namespace qiv

#endif
