#ifndef TOLKMAPS_DRAW_INDOORDATACONTROLLER_H
#define TOLKMAPS_DRAW_INDOORDATACONTROLLER_H

#include <vector>

#include "CoordTypes.h"

class K7DataGroup;

namespace qiv {

// Pulls the floor plan and the point data of one floor out of an indoor
// tile (layout: IndoorProc). Layers are counted as children of the indoor
// root: layer index + 1. Render thread.
class IndoorDataController {
public:
    // Remembers `tile` (not owned) and `layer`, and the footprint boxes of
    // its buildings. False for no tile.
    bool parseScopeIndoorData(const K7DataGroup* tile, int layer);
    // Remembers `tile` (not owned) for extractPointData.
    void setTile(const K7DataGroup* tile) { m_tile = tile; }
    // Appends the floor plan group of every building on the remembered layer
    // that has one; whether the output holds any.
    bool extractBackground(std::vector<K7DataGroup*>& out) const;
    // Appends the point data group of every building on `layer` that has
    // points; whether the output holds any.
    bool extractPointData(std::vector<K7DataGroup*>& out, int layer) const;
    // The floor value of `layer`, from the tile's layer list; 0 when it has none.
    static int getRankLevel(const K7DataGroup* tile, int layer);

    const std::vector<BoundingBox4>& boundBoxes() const { return m_boundBoxes; }

private:
    // Child `part` (floor info, plan or points) of every entry of `layer`.
    bool extractPart(std::vector<K7DataGroup*>& out, int layer, size_t part) const;

    const K7DataGroup* m_tile = nullptr;
    int m_layer = 0;
    std::vector<BoundingBox4> m_boundBoxes;
    bool m_hasArea = false;
};

}  // namespace qiv

#endif
