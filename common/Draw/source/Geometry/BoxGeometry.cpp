#include "BoxGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qiv::boxes {

namespace {

struct PlanePoint {
    double x;
    double y;
};

// A convex polygon of at most the 3 corners of a triangle and one more per
// side of the box it is cut by.
struct ConvexPolygon {
    std::array<PlanePoint, 7> points;
    size_t size = 0;

    // Rounding cannot add corners beyond the room a convex cut needs; a
    // point past it is dropped rather than written out of bounds.
    void add(const PlanePoint& point) {
        if (size < points.size()) points[size++] = point;
    }
    double area() const {
        double twice = 0.0;
        for (size_t i = 0; i < size; ++i) {
            const PlanePoint& p = points[i];
            const PlanePoint& q = points[(i + 1) % size];
            twice += p.x * q.y - q.x * p.y;
        }
        return std::fabs(twice) / 2.0;
    }
};

// A side of a box: the points whose coordinate on `axis` lies at `bound`
// or beyond it towards the box's inside (above it when `lower`) are inside.
struct Side {
    enum Axis { X, Y } axis;
    double bound;
    bool lower;

    bool keeps(const PlanePoint& point) const {
        const double value = axis == X ? point.x : point.y;
        return lower ? value >= bound : value <= bound;
    }
    // Where the segment from `a` to `b`, one end inside, crosses the side.
    PlanePoint crossing(const PlanePoint& a, const PlanePoint& b) const {
        if (axis == X) return {bound, a.y + (b.y - a.y) * (bound - a.x) / (b.x - a.x)};
        return {a.x + (b.x - a.x) * (bound - a.y) / (b.y - a.y), bound};
    }
};

// The part of `polygon` inside `side`.
ConvexPolygon cut(const ConvexPolygon& polygon, const Side& side) {
    ConvexPolygon kept;
    for (size_t i = 0; i < polygon.size; ++i) {
        const PlanePoint& from = polygon.points[i];
        const PlanePoint& to = polygon.points[(i + 1) % polygon.size];
        if (side.keeps(from)) kept.add(from);
        if (side.keeps(from) != side.keeps(to)) kept.add(side.crossing(from, to));
    }
    return kept;
}

}  // namespace

bool empty(const BoundingBox4& box) { return !(box.east > box.west && box.north > box.south); }

double area(const BoundingBox4& box) {
    return empty(box) ? 0.0 : (box.east - box.west) * (box.north - box.south);
}

bool contains(const BoundingBox4& box, double x, double y) {
    return x >= box.west && x <= box.east && y >= box.south && y <= box.north;
}

BoundingBox4 intersection(const BoundingBox4& box, const BoundingBox4& other) {
    return {std::max(box.west, other.west), std::max(box.south, other.south),
            std::min(box.east, other.east), std::min(box.north, other.north)};
}

BoundingBox4 grown(const BoundingBox4& box, double margin) {
    return {box.west - margin, box.south - margin, box.east + margin, box.north + margin};
}

double areaOfTriangleInside(const BoundingBox4& box, const float* a, const float* b,
                            const float* c) {
    if (empty(box)) return 0.0;
    ConvexPolygon polygon;
    for (const float* corner : {a, b, c}) polygon.add({corner[0], corner[1]});
    const auto [left, right] = std::minmax({a[0], b[0], c[0]});
    const auto [bottom, top] = std::minmax({a[1], b[1], c[1]});
    if (left >= box.east || right <= box.west || bottom >= box.north || top <= box.south) {
        return 0.0;
    }
    if (contains(box, left, bottom) && contains(box, right, top)) return polygon.area();
    for (const Side& side : {Side{Side::X, box.west, true}, Side{Side::X, box.east, false},
                             Side{Side::Y, box.south, true}, Side{Side::Y, box.north, false}}) {
        polygon = cut(polygon, side);
    }
    return polygon.size < 3 ? 0.0 : polygon.area();
}

}  // namespace qiv::boxes
