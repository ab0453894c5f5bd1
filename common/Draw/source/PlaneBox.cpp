#include "PlaneBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qiv {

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

    void add(const PlanePoint& point) { points[size++] = point; }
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

// The part of `polygon` on the inner side of one edge of a box: where
// `inside` holds, with `cross` giving the point where a side crosses it.
template <class Inside, class Cross>
ConvexPolygon cut(const ConvexPolygon& polygon, Inside inside, Cross cross) {
    ConvexPolygon kept;
    for (size_t i = 0; i < polygon.size; ++i) {
        const PlanePoint& from = polygon.points[i];
        const PlanePoint& to = polygon.points[(i + 1) % polygon.size];
        if (inside(from)) kept.add(from);
        if (inside(from) != inside(to)) kept.add(cross(from, to));
    }
    return kept;
}

// Where the side from `a` to `b` crosses the upright line x = `x`.
PlanePoint crossingX(const PlanePoint& a, const PlanePoint& b, double x) {
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

// Where the side from `a` to `b` crosses the level line y = `y`.
PlanePoint crossingY(const PlanePoint& a, const PlanePoint& b, double y) {
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

}  // namespace

PlaneBox PlaneBox::intersection(const PlaneBox& other) const {
    return {std::max(west, other.west), std::max(south, other.south), std::min(east, other.east),
            std::min(north, other.north)};
}

PlaneBox PlaneBox::grown(double margin) const {
    return {west - margin, south - margin, east + margin, north + margin};
}

double PlaneBox::areaOfTriangleInside(const float* a, const float* b, const float* c) const {
    if (empty()) return 0.0;
    ConvexPolygon polygon;
    for (const float* corner : {a, b, c}) polygon.add({corner[0], corner[1]});
    const auto [left, right] = std::minmax({a[0], b[0], c[0]});
    const auto [bottom, top] = std::minmax({a[1], b[1], c[1]});
    if (left >= east || right <= west || bottom >= north || top <= south) return 0.0;
    if (left >= west && right <= east && bottom >= south && top <= north) return polygon.area();
    polygon = cut(
        polygon, [this](const PlanePoint& p) { return p.x >= west; },
        [this](const PlanePoint& p, const PlanePoint& q) { return crossingX(p, q, west); });
    polygon = cut(
        polygon, [this](const PlanePoint& p) { return p.x <= east; },
        [this](const PlanePoint& p, const PlanePoint& q) { return crossingX(p, q, east); });
    polygon = cut(
        polygon, [this](const PlanePoint& p) { return p.y >= south; },
        [this](const PlanePoint& p, const PlanePoint& q) { return crossingY(p, q, south); });
    polygon = cut(
        polygon, [this](const PlanePoint& p) { return p.y <= north; },
        [this](const PlanePoint& p, const PlanePoint& q) { return crossingY(p, q, north); });
    return polygon.size < 3 ? 0.0 : polygon.area();
}

}  // namespace qiv
