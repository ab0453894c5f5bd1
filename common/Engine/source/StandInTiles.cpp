/*
 * Finds ancestor tiles to draw clipped over tiles a frame lacks, taking them first from the
 * start-up background's tiles and then from the tile supply. A supply tile is pushed into the
 * caller's `held` vector, which keeps it alive for the frame. Each missing tile gets a placeholder
 * outline, drawn after its nearest available ancestor is entered.
 */
#include "StandInTiles.h"

#include <algorithm>

#include "DataSourceManager.h"
#include "Initializer.h"
#include "K7DataCtg.h"
#include "K7DataTile.h"
#include "MapDrawController.h"

namespace qiv {

namespace {
// The shortest key an ancestor search tries.
const size_t kShortestAncestor = 2;
}  // namespace

StandInTiles::StandInTiles(DataSourceManager& tiles, MapDrawController& draw) : m_tiles(tiles), m_draw(draw) {}

// Rebuilds the background index only when the background map changed. It indexes child groups by
// quad key and skips children that are not groups; emplace keeps the first tile for a duplicate
// key.
void StandInTiles::adoptBackground() {
    TileRef background = Initializer::background();
    // The map held here cannot be freed, so an equal pointer is the same map.
    if (background == m_background) return;
    m_backgroundTiles.clear();
    if (background) {
        for (K7DataBase* child : background->getContents()) {
            auto* tile = dynamic_cast<K7DataGroup*>(child);
            if (tile) m_backgroundTiles.emplace(K7DataTile::quadKey(tile), tile);
        }
    }
    m_background = std::move(background);
}

const K7DataGroup* StandInTiles::backgroundTile(const std::string& key) {
    const auto found = m_backgroundTiles.find(key);
    return found == m_backgroundTiles.end() ? nullptr : found->second;
}

// Each absent key is searched on its own, and the result groups the keys under the ancestor that
// covers them.
StandInTiles::StandIns StandInTiles::findStandIns(const std::vector<std::string>& absent,
                                                  std::vector<TileRef>* held) {
    StandIns standIns;
    for (const std::string& key : absent) findStandIn(key, &standIns, held);
    return standIns;
}

void StandInTiles::findStandIn(const std::string& key, StandIns* standIns, std::vector<TileRef>* held) {
    // Walks up from the parent to the one-character key: "0123" tries "012", "01", then "0".
    for (std::string ancestor = key.substr(0, key.size() - 1); !ancestor.empty(); ancestor.pop_back()) {
        auto known = standIns->byAncestor.find(ancestor);
        // An ancestor already chosen for an earlier key covers this key too, so it is looked up
        // only once.
        if (known != standIns->byAncestor.end()) {
            known->second.second.push_back(key);
            return;
        }
        // An ancestor the service has no tile for cannot stand in, so the search goes further up.
        if (m_tiles.isAbsent(ancestor)) continue;
        if (const K7DataGroup* tile = availableTile(ancestor, held)) {
            standIns->byAncestor[ancestor] = {tile, {key}};
            return;
        }
        // An ancestor that is neither absent nor available is listed once as unknown so that it
        // can be requested, and the walk continues.
        std::vector<std::string>& unknown = standIns->unknown;
        if (std::find(unknown.begin(), unknown.end(), ancestor) == unknown.end()) unknown.push_back(ancestor);
    }
}

const K7DataGroup* StandInTiles::availableTile(const std::string& key, std::vector<TileRef>* held) {
    if (const K7DataGroup* tile = backgroundTile(key)) return tile;
    TileRef tile = m_tiles.getData(key);
    if (!tile) return nullptr;
    held->push_back(tile);
    return tile.get();
}

bool StandInTiles::drawStandIns(const StandIns& standIns) {
    bool complete = true;
    for (const auto& [ancestor, standIn] : standIns.byAncestor) {
        complete = m_draw.drawClipped(standIn.first, ancestor, standIn.second) && complete;
    }
    return complete;
}

// The placeholder tree stays valid only until the next `outlining` call, so each key is drawn
// before the loop moves on.
void StandInTiles::drawQuadLine(const std::vector<std::string>& missing, std::vector<TileRef>* held) {
    for (const std::string& key : missing) {
        K7DataCtg* placeholder = m_placeholder.outlining(key);
        entryAncestor(key, held);
        m_draw.draw(placeholder, key, false);
    }
}

void StandInTiles::entryAncestor(const std::string& key, std::vector<TileRef>* held) {
    // Starts at the key itself, which is checked only in the background, and stops at two
    // characters: "0123" tries "0123", "012" and "01". When none is found, nothing is entered.
    for (std::string ancestor = key; ancestor.size() >= kShortestAncestor; ancestor.pop_back()) {
        if (const K7DataGroup* tile = backgroundTile(ancestor)) {
            m_draw.entry(tile, ancestor);
            return;
        }
        // The frame's look-up has just missed the key itself; asking again
        // would let a tile that arrives meanwhile into a frame that reports
        // it missing.
        if (ancestor == key) continue;
        if (TileRef tile = m_tiles.getData(ancestor)) {
            m_draw.entry(tile.get(), ancestor);
            // The tile is held after `entry` so that it outlives this scope for the rest of the
            // frame.
            held->push_back(std::move(tile));
            return;
        }
    }
}

}  // namespace qiv
