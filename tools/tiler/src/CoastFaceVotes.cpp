/*
 * Decides which polygon faces are land by counting votes from points set just beside each
 * coastline segment. An STRtree over the face boxes narrows each point to candidate faces, and a
 * prepared geometry per face confirms containment. `m_balance` holds the running tally that
 * landFaces reads. The faces are borrowed; the object owns only the tree and the prepared
 * geometries.
 */
#include "CoastFaceVotes.h"

#include <algorithm>
#include <cmath>

namespace tolkmaps::tiler {

namespace {

// Node capacity of the tree of face boxes.
constexpr size_t kTreeNodeCapacity = 10;

}  // namespace

CoastFaceVotes::CoastFaceVotes(const GeosContext& geos, const GEOSGeometry* faces)
    : m_geos(geos), m_tree(GEOSSTRtree_create_r(geos.handle(), kTreeNodeCapacity)) {
    const int count = GEOSGetNumGeometries_r(geos.handle(), faces);
    for (int i = 0; i < count; ++i) m_faces.push_back(GEOSGetGeometryN_r(geos.handle(), faces, i));
    // `m_indices` reaches its full size before any insert because the tree keeps pointers to its
    // elements; growing it later could move them.
    m_indices.resize(m_faces.size());
    m_balance.assign(m_faces.size(), 0);
    for (size_t i = 0; i < m_faces.size(); ++i) {
        m_indices[i] = i;
        m_prepared.push_back(GEOSPrepare_r(geos.handle(), m_faces[i]));
        GEOSSTRtree_insert_r(geos.handle(), m_tree, m_faces[i], &m_indices[i]);
    }
}

CoastFaceVotes::~CoastFaceVotes() {
    for (const GEOSPreparedGeometry* prepared : m_prepared)
        GEOSPreparedGeom_destroy_r(m_geos.handle(), prepared);
    // The faces themselves are not destroyed, because they belong to the caller's collection.
    GEOSSTRtree_destroy_r(m_geos.handle(), m_tree);
}

void CoastFaceVotes::voteBeside(double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    // A world unit (about a centimetre) off the middle, less on short segments.
    const double step = std::min(1.0, length / 4) / length;
    const double x = (x0 + x1) / 2;
    const double y = (y0 + y1) / 2;
    vote(x - dy * step, y + dx * step, +1);
    vote(x + dy * step, y - dx * step, -1);
}

std::vector<GeosContext::Geometry> CoastFaceVotes::landFaces() const {
    std::vector<GeosContext::Geometry> land;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        // A balance of 0 counts as land, so a face with equal votes or none at all is kept.
        if (m_balance[i] >= 0)
            land.push_back(m_geos.own(GEOSGeom_clone_r(m_geos.handle(), m_faces[i])));
    }
    return land;
}

void CoastFaceVotes::vote(double x, double y, int vote) {
    const GeosContext::Geometry point =
        m_geos.own(GEOSGeom_createPointFromXY_r(m_geos.handle(), x, y));
    Query query{this, point.get(), vote};
    // The tree passes every face whose box holds the point to countIn, with `query` as its data.
    GEOSSTRtree_query_r(m_geos.handle(), m_tree, point.get(), &CoastFaceVotes::countIn, &query);
}

void CoastFaceVotes::countIn(void* item, void* data) {
    const Query& query = *static_cast<Query*>(data);
    const size_t face = *static_cast<size_t*>(item);
    CoastFaceVotes& votes = *query.votes;
    // A point on a face's boundary is not contained, so it adds no vote to that face.
    if (GEOSPreparedContains_r(votes.m_geos.handle(), votes.m_prepared[face], query.point) == 1)
        votes.m_balance[face] += query.vote;
}

}  // namespace tolkmaps::tiler
