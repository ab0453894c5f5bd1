#ifndef TOLKMAPS_DRAW_BOXGEOMETRY_H
#define TOLKMAPS_DRAW_BOXGEOMETRY_H

#include "CoordTypes.h"

// Geometry of upright boxes of the map's plane (x east, y north), for
// boxes in world units or rebased on the frame origin. A box whose east lies
// west of its west, or whose north lies south of its south, is empty.
namespace qiv::boxes {

bool empty(const BoundingBox4& box);
double area(const BoundingBox4& box);
// Whether the point (x, y) lies in the box or on its edge.
bool contains(const BoundingBox4& box, double x, double y);
// The part of `box` that lies in `other`.
BoundingBox4 intersection(const BoundingBox4& box, const BoundingBox4& other);
// The box grown by `margin` on every side.
BoundingBox4 grown(const BoundingBox4& box, double margin);
// The area of the triangle of the corners a, b and c (x and y of each)
// that lies in the box.
double areaOfTriangleInside(const BoundingBox4& box, const float* a, const float* b,
                            const float* c);

}  // namespace qiv::boxes

#endif
