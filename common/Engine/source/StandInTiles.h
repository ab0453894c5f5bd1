#ifndef TOLKMAPS_ENGINE_STANDINTILES_H
#define TOLKMAPS_ENGINE_STANDINTILES_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MemoryCache.h"
#include "PlaceholderTile.h"

class K7DataGroup;

namespace qiv {

class DataSourceManager;
class MapDrawController;

// What a frame draws where a visible tile is not there: for a key the
// service has no tile for, its deepest ancestor that has one, clipped to
// the key's square; for a key still missing, its nearest available ancestor
// clipped to its square and its outline. Ancestors come from the background
// map (taken at each frame's start) or from memory, never the network.
//
// Render thread, under the frame lock: the frame owns this step.
class StandInTiles {
public:
    // The ancestors standing in for absent keys, each with the keys it
    // covers, and the ancestors still unknown (neither found nor known to be
    // absent) that a deeper stand-in may come from: they are requested, and
    // until they are answered the stand-ins are not final.
    struct StandIns {
        std::map<std::string, std::pair<const K7DataGroup*, std::vector<std::string>>> byAncestor;
        std::vector<std::string> unknown;
    };

    // Reads tiles from `tiles` and draws with `draw`; both outlive this.
    StandInTiles(DataSourceManager& tiles, MapDrawController& draw);

    // Takes the background map published last, indexing its tiles.
    void adoptBackground();
    // Finds the stand-in of every absent key; the ancestors read are kept
    // in `held` until the frame ends.
    StandIns findStandIns(const std::vector<std::string>& absent, std::vector<TileRef>* held);
    // Draws every stand-in clipped to the keys it covers; false while one
    // could not be drawn completely.
    bool drawStandIns(const StandIns& standIns);
    // Draws each missing tile as its nearest available ancestor, clipped to
    // the tile's square, or as its outline when there is none. The ancestors
    // read are kept in `held` until the frame ends.
    void drawQuadLine(const std::vector<std::string>& missing, std::vector<TileRef>* held);

private:
    void findStandIn(const std::string& key, StandIns* standIns, std::vector<TileRef>* held);
    // The tile of `key` in the background map or the caches, or null.
    const K7DataGroup* availableTile(const std::string& key, std::vector<TileRef>* held);
    // Prepares the drawables of the nearest ancestor of `key` (the key
    // itself included) found in the background map or in memory.
    void entryAncestor(const std::string& key, std::vector<TileRef>* held);
    // The tile of `key` in the background map held, or null.
    const K7DataGroup* backgroundTile(const std::string& key);

    DataSourceManager& m_tiles;
    MapDrawController& m_draw;
    PlaceholderTile m_placeholder;
    // The background map's tiles by quad key, for the map held here.
    std::map<std::string, const K7DataGroup*> m_backgroundTiles;
    TileRef m_background;
};

}  // namespace qiv

#endif
