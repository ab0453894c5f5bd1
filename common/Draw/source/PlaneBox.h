#ifndef TOLKMAPS_DRAW_PLANEBOX_H
#define TOLKMAPS_DRAW_PLANEBOX_H

namespace qiv {

// An upright box of the map's plane, in the frame's coordinates (x east,
// y north). A box whose east lies west of its west, or whose north lies
// south of its south, is empty.
struct PlaneBox {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;

    bool empty() const { return !(east > west && north > south); }
    double area() const { return empty() ? 0.0 : (east - west) * (north - south); }
    // Whether the point (x, y) lies in this box or on its edge.
    bool contains(double x, double y) const {
        return x >= west && x <= east && y >= south && y <= north;
    }
    // The part of this box that lies in `other`.
    PlaneBox intersection(const PlaneBox& other) const;
    // This box grown by `margin` on every side.
    PlaneBox grown(double margin) const;
    // The area of the triangle of the corners a, b and c (x and y of each)
    // that lies in this box.
    double areaOfTriangleInside(const float* a, const float* b, const float* c) const;
};

}  // namespace qiv

#endif
