#ifndef TOLKMAPS_ENGINE_INDOORSTEP_H
#define TOLKMAPS_ENGINE_INDOORSTEP_H

#include <map>
#include <string>
#include <vector>

#include "BuildingInfo.h"
#include "CoordTypes.h"
#include "DetailTileCache.h"
#include "IndoorProc.h"
#include "MemoryCache.h"

namespace qiv {

class DataSourceManager;
class IndoorFloors;
class MapDrawController;
class TextAtlasManager;

// The frame's indoor step. At VeltarEngine::kIndoorLevel, while floors are
// shown, it reads the view's detail tiles, focuses the buildings with
// floors under the camera target, draws the selected floor's plans over the
// map (a basement darkens the map under it) and its labels, and reports the
// floor list through NativeBridge::updateFloorLevel whenever it or the
// selection changes.
//
// Render thread, under the frame lock: the frame owns this step.
class IndoorStep {
public:
    // What the step drew in one frame: the detail tiles, the layer index of
    // the selected floor in each tile that has it, and that floor.
    struct Frame {
        std::map<std::string, TileRef> tiles;
        std::map<std::string, int> layers;
        int floor = IndoorProc::kNoFloor;
    };

    // `engineId` names the map in floor reports; `floors` is the map's
    // shared floor state, `tiles` supplies the detail tiles, `draw` and
    // `atlases` are the frame's renderer and label atlases. All outlive this.
    IndoorStep(const std::string& engineId, IndoorFloors& floors, DataSourceManager& tiles,
               MapDrawController& draw, TextAtlasManager& atlases);

    // Reads the indoor tiles of the view's `quadKeys`, picks the floor for
    // the buildings at `target` and draws its plans over the map; false
    // while a detail tile is still being read.
    bool drawIndoor(const std::vector<std::string>& quadKeys, const LatLng& target, Frame* frame);
    // Places and draws the labels of the frame's floor, keeping the map's
    // labels off the drawn buildings; false when an atlas is still missing.
    bool drawIndoorText(const std::string& designName, const Frame& frame);

private:
    // Draws the plans of `floor` of every tile that has it.
    void drawFloorPlans(int floor, Frame* frame);
    // Reports the floor list when it or the selected floor changed.
    void reportFloors(const std::vector<BuildingInfo>& focused, int floor);

    const std::string m_engineId;
    IndoorFloors& m_floors;
    MapDrawController& m_draw;
    TextAtlasManager& m_atlases;
    DetailTileCache m_detailTiles;
    // The floor list and floor last reported to the view.
    std::map<int, int> m_reportedFloors;
    int m_reportedFloor = IndoorProc::kNoFloor;
};

}  // namespace qiv

#endif
