/*
 * Walks the quad tree recursively from the root, keeping each cut's settings in members for
 * `descend`. It clips only when a child's grown square does not already hold the piece, and calls
 * the sink at the target level.
 */
#include "TileCutter.h"

#include "TileGrid.h"

namespace tolkmaps::tiler {

void TileCutter::cut(const GEOSGeometry* geometry, int level, double margin, const std::vector<WorldBox>& regions,
                     const TileSet* within, const Sink& sink) {
    WorldBox extent;
    if (!m_geos.extent(geometry, extent)) return;
    m_level = level;
    m_margin = margin;
    m_regions = &regions;
    m_within = within;
    m_sink = &sink;
    descend("", geometry, extent);
}

void TileCutter::descend(const std::string& quadKey, const GEOSGeometry* geometry, const WorldBox& extent) {
    // At the target level the piece goes to the sink as it is; level 0 sends the whole geometry to
    // the empty key.
    if (static_cast<int>(quadKey.size()) == m_level) {
        (*m_sink)(quadKey, geometry);
        return;
    }
    for (char digit = '0'; digit <= '3'; ++digit) {
        const std::string child = quadKey + digit;
        const WorldBox square = TileGrid::box(child);
        const WorldBox grown = square.grown(m_margin);
        if (!grown.intersects(extent) || !wanted(child, square)) continue;
        // A piece wholly inside the grown square needs no clip and is passed down unchanged.
        if (grown.contains(extent)) {
            descend(child, geometry, extent);
            continue;
        }
        auto part = m_geos.own(GEOSClipByRect_r(m_geos.handle(), geometry, grown.west, grown.south, grown.east,
                                                grown.north));
        WorldBox partExtent;
        // When the clip returns null or its extent cannot be taken, that branch is dropped.
        if (part && m_geos.extent(part.get(), partExtent)) descend(child, part.get(), partExtent);
    }
}

bool TileCutter::wanted(const std::string& quadKey, const WorldBox& square) const {
    return (m_within == nullptr || m_within->leadsTo(quadKey)) && inRegions(square);
}

bool TileCutter::inRegions(const WorldBox& box) const {
    if (m_regions->empty()) return true;
    for (const auto& region : *m_regions) {
        if (region.intersects(box)) return true;
    }
    return false;
}

}  // namespace tolkmaps::tiler
