#ifndef TOLKMAPS_TILER_COASTFACEVOTES_H
#define TOLKMAPS_TILER_COASTFACEVOTES_H

#include <cstddef>
#include <vector>

#include "GeosContext.h"

namespace tolkmaps::tiler {

// Which of the faces that coastlines and the bounds make are land: each
// coastline segment votes with a point just left of its middle (land) and
// one just right (sea) for the faces that hold them. The faces are found
// through a tree of their boxes, so the cost grows with the segments, not
// with segments times faces. World plane, the caller's thread and context.
class CoastFaceVotes {
public:
    // `faces` (a collection of polygons) must outlive the object.
    CoastFaceVotes(const GeosContext& geos, const GEOSGeometry* faces);
    ~CoastFaceVotes();
    CoastFaceVotes(const CoastFaceVotes&) = delete;
    CoastFaceVotes& operator=(const CoastFaceVotes&) = delete;

    // The votes of the coastline segment from (x0, y0) to (x1, y1).
    void voteBeside(double x0, double y0, double x1, double y1);
    // Copies of the faces with at least as many land votes as sea votes
    // (so also those that no coastline borders).
    std::vector<GeosContext::Geometry> landFaces() const;

private:
    struct Query {
        CoastFaceVotes* votes;
        const GEOSGeometry* point;
        int vote;
    };

    void vote(double x, double y, int vote);
    static void countIn(void* item, void* data);

    const GeosContext& m_geos;
    GEOSSTRtree* m_tree;
    std::vector<const GEOSGeometry*> m_faces;
    std::vector<const GEOSPreparedGeometry*> m_prepared;
    std::vector<size_t> m_indices;  // the tree's items
    std::vector<long> m_balance;    // land votes less sea votes, per face
};

}  // namespace tolkmaps::tiler

#endif
