/*
 * An axis-aligned rectangle in world units with edge-inclusive overlap and containment tests, a
 * union, and a uniform grow or shrink.
 */
#ifndef TOLKMAPS_TILER_WORLDBOX_H
#define TOLKMAPS_TILER_WORLDBOX_H

namespace tolkmaps::tiler {

// A rectangle of the world plane (world units, x east, y north).
struct WorldBox {
    double west = 0;
    double south = 0;
    double east = 0;
    double north = 0;

    // Edges are inclusive, so boxes that share only an edge or a corner still intersect.
    bool intersects(const WorldBox& other) const {
        return west <= other.east && other.west <= east && south <= other.north && other.south <= north;
    }
    bool contains(const WorldBox& other) const {
        return west <= other.west && other.east <= east && south <= other.south && other.north <= north;
    }
    // The smallest box that holds both.
    WorldBox joined(const WorldBox& other) const {
        // A default-constructed box is a point at 0,0, so joining with it stretches the result out
        // to the origin.
        return {west < other.west ? west : other.west, south < other.south ? south : other.south,
                east > other.east ? east : other.east, north > other.north ? north : other.north};
    }
    // A negative margin shrinks the box.
    WorldBox grown(double margin) const { return {west - margin, south - margin, east + margin, north + margin}; }
    // Compares the doubles exactly, with no tolerance.
    bool operator==(const WorldBox& other) const {
        return west == other.west && south == other.south && east == other.east && north == other.north;
    }
};

}  // namespace tolkmaps::tiler

#endif
