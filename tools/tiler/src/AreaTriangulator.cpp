/*
 * Cuts polygonal geometry into flat triangle lists in whole world units, using GEOS constrained
 * Delaunay triangulation. When GEOS refuses a polygon, the code snaps it to a unit grid and
 * repairs it; when that also fails, it quarters the polygon's extent and retries each clipped
 * piece, down to MAX_SPLIT_DEPTH levels. All triangles go into one point buffer, which is then cut
 * into records. A false result means some piece was still left untriangulated.
 */
#include "AreaTriangulator.h"

#include <algorithm>
#include <cmath>

namespace tolkmaps::tiler {

namespace {

// Clamps to the uint32 range and rounds to the nearest unit, half away from zero: -3.2 gives 0 and
// 12.5 gives 13.
uint32_t worldUnit(double value) {
    if (value <= 0) return 0;
    if (value >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(std::lround(value));
}

}  // namespace

bool AreaTriangulator::triangulate(const GEOSGeometry* geometry, std::vector<std::vector<uint32_t>>& records) {
    std::vector<const GEOSGeometry*> polygons;
    collectPolygons(geometry, polygons);
    std::vector<uint32_t> points;
    bool complete = true;
    // `complete` is put after the call so that every polygon is still triangulated after an
    // earlier one failed.
    for (const GEOSGeometry* polygon : polygons) complete = triangulateRobustly(polygon, points, 0) && complete;
    // 15000 points at two values each gives 30000 values per record; that is 5000 whole triangles,
    // so no triangle is split across records. For example, 35000 values make records of 30000 and
    // 5000.
    const size_t perRecord = MAX_RECORD_POINTS * 2;
    for (size_t start = 0; start < points.size(); start += perRecord) {
        const size_t end = std::min(points.size(), start + perRecord);
        records.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                             points.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return complete;
}

// GEOS refuses some rings (nearly touching or collinear runs). Such a
// polygon is snapped to whole world units (where its points end up anyway)
// and repaired; failing that, it is cut into quarters, each tried alone.
bool AreaTriangulator::triangulateRobustly(const GEOSGeometry* polygon, std::vector<uint32_t>& points, int depth) {
    if (triangulatePolygonal(polygon, points)) return true;
    // A grid size of 1.0 snaps the polygon to whole world units, the same rounding that worldUnit
    // applies later.
    auto snapped = m_geos.own(GEOSGeom_setPrecision_r(m_geos.handle(), polygon, 1.0, 0));
    auto repaired = snapped ? m_geos.own(GEOSMakeValid_r(m_geos.handle(), snapped.get())) : nullptr;
    // When the repaired geometry fails partway, the triangles of its earlier pieces remain in
    // `points` and the quartering below still runs.
    if (repaired && triangulateParts(repaired.get(), points)) return true;
    WorldBox extent;
    // Quartering stops at MAX_SPLIT_DEPTH or when the extent cannot be read; that polygon then
    // counts as incomplete.
    if (depth >= MAX_SPLIT_DEPTH || !m_geos.extent(polygon, extent)) return false;
    const double middleX = (extent.west + extent.east) / 2;
    const double middleY = (extent.south + extent.north) / 2;
    const WorldBox quarters[] = {{extent.west, extent.south, middleX, middleY},
                                 {middleX, extent.south, extent.east, middleY},
                                 {extent.west, middleY, middleX, extent.north},
                                 {middleX, middleY, extent.east, extent.north}};
    bool complete = true;
    for (const auto& quarter : quarters) {
        // Each quarter is clipped from the unsnapped polygon. `part` owns the pieces that
        // collectPolygons only points into, so it must outlive the loop over them.
        auto part = m_geos.own(GEOSClipByRect_r(m_geos.handle(), polygon, quarter.west, quarter.south, quarter.east,
                                                quarter.north));
        std::vector<const GEOSGeometry*> pieces;
        if (part) collectPolygons(part.get(), pieces);
        for (const GEOSGeometry* piece : pieces) complete = triangulateRobustly(piece, points, depth + 1) && complete;
    }
    return complete;
}

bool AreaTriangulator::triangulateParts(const GEOSGeometry* geometry, std::vector<uint32_t>& points) {
    std::vector<const GEOSGeometry*> pieces;
    collectPolygons(geometry, pieces);
    for (const GEOSGeometry* piece : pieces) {
        if (!triangulatePolygonal(piece, points)) return false;
    }
    return true;
}

// False only when GEOS returns no triangulation; each member of the result is a triangle, and
// appendTriangle keeps its first three corners.
bool AreaTriangulator::triangulatePolygonal(const GEOSGeometry* polygonal, std::vector<uint32_t>& points) {
    auto triangles = m_geos.own(GEOSConstrainedDelaunayTriangulation_r(m_geos.handle(), polygonal));
    if (!triangles) return false;
    const int count = GEOSGetNumGeometries_r(m_geos.handle(), triangles.get());
    for (int i = 0; i < count; ++i) appendTriangle(GEOSGetGeometryN_r(m_geos.handle(), triangles.get(), i), points);
    return true;
}

// Walks nested multipolygons and collections, keeping non-empty polygons only; the kept pointers
// borrow from `geometry` and are valid only while it lives.
void AreaTriangulator::collectPolygons(const GEOSGeometry* geometry,
                                       std::vector<const GEOSGeometry*>& polygons) const {
    const int type = GEOSGeomTypeId_r(m_geos.handle(), geometry);
    if (type == GEOS_POLYGON) {
        if (GEOSisEmpty_r(m_geos.handle(), geometry) == 0) polygons.push_back(geometry);
        return;
    }
    if (type != GEOS_MULTIPOLYGON && type != GEOS_GEOMETRYCOLLECTION) return;
    const int count = GEOSGetNumGeometries_r(m_geos.handle(), geometry);
    for (int i = 0; i < count; ++i) collectPolygons(GEOSGetGeometryN_r(m_geos.handle(), geometry, i), polygons);
}

void AreaTriangulator::appendTriangle(const GEOSGeometry* triangle, std::vector<uint32_t>& points) const {
    const GEOSGeometry* ring = GEOSGetExteriorRing_r(m_geos.handle(), triangle);
    const GEOSCoordSequence* sequence = ring ? GEOSGeom_getCoordSeq_r(m_geos.handle(), ring) : nullptr;
    unsigned int size = 0;
    // A triangle's ring holds four coordinates, the first repeated at the end, so only the first
    // three are read.
    if (!sequence || !GEOSCoordSeq_getSize_r(m_geos.handle(), sequence, &size) || size < 3) return;
    uint32_t corner[6];
    for (unsigned int i = 0; i < 3; ++i) {
        double x = 0;
        double y = 0;
        GEOSCoordSeq_getXY_r(m_geos.handle(), sequence, i, &x, &y);
        corner[2 * i] = worldUnit(x);
        corner[2 * i + 1] = worldUnit(y);
    }
    // Twice the signed area, by the cross product of two edges taken as doubles so that unsigned
    // subtraction cannot wrap. Corners (0,0), (1,1) and (2,2) give 0, and such a triangle is
    // dropped.
    const double twiceArea = (static_cast<double>(corner[2]) - corner[0]) * (static_cast<double>(corner[5]) - corner[1]) -
                             (static_cast<double>(corner[4]) - corner[0]) * (static_cast<double>(corner[3]) - corner[1]);
    if (twiceArea == 0) return;
    points.insert(points.end(), corner, corner + 6);
}

}  // namespace tolkmaps::tiler
