#ifndef TOLKMAPS_MODEL_INDOORPROC_H
#define TOLKMAPS_MODEL_INDOORPROC_H

#include <map>
#include <string>
#include <vector>

#include "BuildingInfo.h"
#include "CoordTypes.h"
#include "QuadRecord.h"

class K7DataGroup;

namespace qiv {

// Reads the indoor tiles of the view into buildings and floors and answers
// the questions of floor selection: which buildings lie under a point, which
// floors they have, the layer of a floor in a tile, and the floor list of a
// picker.
//
// Indoor tile layout (by position, every group "ctg"): tile child 1 is the
// indoor root R; R child 0 the header H; H child 0 the layer list ("dly"
// floor values, position = layer index); H child 1 the building list; R
// child k (k >= 1) the floor groups of layer k - 1, one entry per building:
// entry child 0 holds the floor's "dtn" name and the building's "sno" id.
// A building group holds its "dly" floor values (child 0), the parallel
// "dnm" order numbers (child 1), "sno", "dp4" (footprint box corners,
// minimum first), "dly" (default floor) and optionally "dtn" (name).
//
// Reads walk content lists only. No lock of its own: its owner guards it.
class IndoorProc {
public:
    // The selection value meaning that no floor was chosen.
    static constexpr int kNoFloor = 99999;

    virtual ~IndoorProc() = default;

    // Rebuilds the tile map from `tiles` (by quad key). Buildings without
    // floors are kept but never focused.
    void analyzeIndoorInfo(const std::map<std::string, const K7DataGroup*>& tiles);
    void clear() { m_quads.clear(); }

    // Copies of the buildings with floors whose box holds `point` (world
    // units, bounds inclusive), over the tiles in key order, each id once,
    // marked focused.
    std::vector<BuildingInfo> getFocusedBuilding(const PointLF& point) const;
    // Appends copies of the buildings having floor `floor` that `out` does
    // not hold yet (by id), over the tiles in key order.
    void getBuilding(int floor, std::vector<BuildingInfo>& out) const;
    // Whether some building of `buildings` has floor `floor`.
    static bool existLayer(int floor, const std::vector<BuildingInfo>& buildings);
    // The end of the buildings' floor range nearer to `floor` (the lower end
    // on a tie); `floor` itself when they have no floors.
    static int getNearestLayer(int floor, const std::vector<BuildingInfo>& buildings);
    // The picker's floor list: floor value to a strictly increasing order
    // number, from the buildings' floors.
    static void createFloorList(const std::vector<BuildingInfo>& buildings, std::map<int, int>& list);
    // Layer index of `floor` in the tile of `key`; -1 when the tile is not
    // known or has no such layer.
    int getIndex(const std::string& key, int floor) const;
    // Inclusive box test.
    static bool within(const PointLF& point, const PointLF& minimum, const PointLF& maximum);

    const std::map<std::string, QuadRecord>& quads() const { return m_quads; }

private:
    static QuadRecord readTile(const K7DataGroup& tile);
    static void readLayers(K7DataGroup& header, QuadRecord& record);
    static void readBuildings(K7DataGroup& header, QuadRecord& record);
    static BuildingInfo readBuilding(K7DataGroup& group);
    static void nameFloors(K7DataGroup& root, QuadRecord& record);

    std::map<std::string, QuadRecord> m_quads;
};

}  // namespace qiv

#endif
