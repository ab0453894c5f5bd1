/*
 * Builds a land polygon for a world-unit box from OpenStreetMap coastlines. The coastlines are
 * merged, open ends inside the box are carried to its outline, and the result is clipped to the
 * box. The lines are then polygonized together with the outline, and each face is kept or dropped
 * by CoastFaceVotes, using land on the left of a coastline's direction. readCoastlines supplies
 * the lines, land combines them, and writeGeoJson writes the result in degrees.
 */
#include "CoastlineLand.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>

#include "CoastFaceVotes.h"
#include "OsmTagColumns.h"
#include "RoutedInput.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

using Geometry = GeosContext::Geometry;
using Point = std::pair<double, double>;

// An attribute filter, given to both the line and the multipolygon layers, that keeps only
// features tagged as coastline.
const char* const kCoastline = "\"natural\" = 'coastline'";

std::vector<Point> pointsOf(const GeosContext& geos, const GEOSGeometry* line) {
    const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(geos.handle(), line);
    unsigned int size = 0;
    GEOSCoordSeq_getSize_r(geos.handle(), sequence, &size);
    std::vector<Point> points(size);
    for (unsigned int i = 0; i < size; ++i)
        GEOSCoordSeq_getXY_r(geos.handle(), sequence, i, &points[i].first, &points[i].second);
    return points;
}

Geometry lineOf(const GeosContext& geos, const std::vector<Point>& points) {
    GEOSCoordSequence* sequence =
        GEOSCoordSeq_create_r(geos.handle(), static_cast<unsigned int>(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i)
        GEOSCoordSeq_setXY_r(geos.handle(), sequence, static_cast<unsigned int>(i), points[i].first,
                             points[i].second);
    return geos.own(GEOSGeom_createLineString_r(geos.handle(), sequence));
}

// A collection that owns the given geometries.
Geometry collectionOf(const GeosContext& geos, std::vector<Geometry> parts, int type) {
    std::vector<GEOSGeometry*> raw;
    for (auto& part : parts) raw.push_back(part.release());
    return geos.own(GEOSGeom_createCollection_r(geos.handle(), type, raw.data(),
                                                static_cast<unsigned int>(raw.size())));
}

// Every line string in a geometry, whatever collections hold it.
void eachLine(const GeosContext& geos, const GEOSGeometry* geometry,
              const std::function<void(const GEOSGeometry*)>& use) {
    const int type = GEOSGeomTypeId_r(geos.handle(), geometry);
    // Linear rings count as lines here; polygons and points are skipped.
    if (type == GEOS_LINESTRING || type == GEOS_LINEARRING) {
        use(geometry);
    } else if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0; i < GEOSGetNumGeometries_r(geos.handle(), geometry); ++i)
            eachLine(geos, GEOSGetGeometryN_r(geos.handle(), geometry, i), use);
    }
}

// Strict tests, so a point on the box's edge counts as outside and is not extended.
bool inside(const Point& point, const WorldBox& box) {
    return point.first > box.west && point.first < box.east && point.second > box.south &&
           point.second < box.north;
}

// The point of the box's outline nearest to a point inside it.
Point nearestEdge(const Point& point, const WorldBox& box) {
    const double toWest = point.first - box.west;
    const double toEast = box.east - point.first;
    const double toSouth = point.second - box.south;
    const double toNorth = box.north - point.second;
    const double nearest = std::min({toWest, toEast, toSouth, toNorth});
    // Ties go to west, then east, then south, then north. In the box 0–100 by 0–100, the point
    // (10,95) is 5 from the north, so it maps to (10,100).
    if (nearest == toWest) return {box.west, point.second};
    if (nearest == toEast) return {box.east, point.second};
    if (nearest == toSouth) return {point.first, box.south};
    return {point.first, box.north};
}

// The joined coastlines, each open one's ends inside the box carried to it.
Geometry reachingBounds(const GeosContext& geos, const GEOSGeometry* merged,
                        const WorldBox& bounds) {
    std::vector<Geometry> lines;
    eachLine(geos, merged, [&](const GEOSGeometry* line) {
        std::vector<Point> points = pointsOf(geos, line);
        // A line with fewer than two points is dropped.
        if (points.size() < 2) return;
        // Closed lines, such as islands, are kept as they are; ends outside the box are left for
        // the later clip to cut at the box.
        if (points.front() != points.back()) {
            if (inside(points.front(), bounds))
                points.insert(points.begin(), nearestEdge(points.front(), bounds));
            if (inside(points.back(), bounds)) points.push_back(nearestEdge(points.back(), bounds));
        }
        lines.push_back(lineOf(geos, points));
    });
    return collectionOf(geos, std::move(lines), GEOS_MULTILINESTRING);
}

// The faces that the clipped coastlines and the box's outline make.
Geometry facesOf(const GeosContext& geos, const GEOSGeometry* clipped, const GEOSGeometry* box) {
    const Geometry outline = geos.own(GEOSBoundary_r(geos.handle(), box));
    if (!outline) return nullptr;
    // The union nodes the coastlines and the outline at every crossing, which polygonize needs to
    // close the faces.
    const Geometry noded = geos.own(GEOSUnion_r(geos.handle(), clipped, outline.get()));
    if (!noded) return nullptr;
    const GEOSGeometry* linework[] = {noded.get()};
    return geos.own(GEOSPolygonize_r(geos.handle(), linework, 1));
}

}  // namespace

std::vector<Geometry> CoastlineLand::readCoastlines(const std::string& path, GeosContext& geos) {
    const std::vector<LayerFilter> readers = {{"lines", kCoastline}, {"multipolygons", kCoastline}};
    const OsmTagColumns tags(path, readers);
    RoutedInput input(path, readers, tags.openOptions());
    std::vector<size_t> takers;
    std::vector<int64_t> skipped(readers.size(), 0);
    std::vector<Geometry> coastlines;
    while (auto feature = input.next(geos, takers, skipped)) {
        // Areas contribute their boundaries as lines, and features of other kinds are skipped.
        if (feature->kind() == SourceFeature::AREA) {
            coastlines.push_back(geos.own(GEOSBoundary_r(geos.handle(), feature->geometry())));
        } else if (feature->kind() == SourceFeature::LINE) {
            coastlines.push_back(feature->takeGeometry());
        }
    }
    return coastlines;
}

Geometry CoastlineLand::land(GeosContext& geos, const std::vector<Geometry>& coastlines,
                             const WorldBox& bounds) {
    Geometry box = geos.rectangle(bounds);
    // With no coastlines, the whole box is land.
    if (coastlines.empty()) return box;
    std::vector<Geometry> copies;
    // The coastlines are cloned because collectionOf takes ownership while the caller keeps the
    // originals.
    for (const auto& coastline : coastlines)
        copies.push_back(geos.own(GEOSGeom_clone_r(geos.handle(), coastline.get())));
    const Geometry all = collectionOf(geos, std::move(copies), GEOS_GEOMETRYCOLLECTION);
    // Joins lines that meet end to end, so one coast split across many ways becomes a single line
    // before its ends are examined.
    const Geometry merged = geos.own(GEOSLineMerge_r(geos.handle(), all.get()));
    // A null result from any GEOS step is returned as a null geometry to the caller.
    if (!merged) return nullptr;
    const Geometry reaching = reachingBounds(geos, merged.get(), bounds);
    const Geometry clipped = geos.own(GEOSIntersection_r(geos.handle(), reaching.get(), box.get()));
    if (!clipped) return nullptr;
    const Geometry faces = facesOf(geos, clipped.get(), box.get());
    if (!faces) return nullptr;
    CoastFaceVotes votes(geos, faces.get());
    // The votes come from the clipped lines, including the stretches added out to the box's
    // outline, so every coastline edge in a face has a direction.
    eachLine(geos, clipped.get(), [&](const GEOSGeometry* line) {
        const std::vector<Point> points = pointsOf(geos, line);
        for (size_t i = 1; i < points.size(); ++i)
            votes.voteBeside(points[i - 1].first, points[i - 1].second, points[i].first,
                             points[i].second);
    });
    const Geometry collected = collectionOf(geos, votes.landFaces(), GEOS_GEOMETRYCOLLECTION);
    // The union merges neighbouring land faces into one area, dissolving the edges they share.
    return geos.own(GEOSUnaryUnion_r(geos.handle(), collected.get()));
}

void CoastlineLand::writeGeoJson(const GeosContext& geos, const GEOSGeometry* area,
                                 const std::string& path) {
    std::ofstream file(path);
    file << "{\"type\": \"FeatureCollection\", \"features\": [";
    // An empty area gives a FeatureCollection with no features.
    if (GEOSisEmpty_r(geos.handle(), area) == 0) {
        const auto toDegrees = [](double* x, double* y, void*) {
            *x = WorldProjection::longitude(*x);
            *y = WorldProjection::latitude(*y);
            // Returning 1 tells GEOS to go on with the next coordinate.
            return 1;
        };
        const Geometry degrees =
            geos.own(GEOSGeom_transformXY_r(geos.handle(), area, toDegrees, nullptr));
        GEOSGeoJSONWriter* writer = GEOSGeoJSONWriter_create_r(geos.handle());
        char* text =
            degrees ? GEOSGeoJSONWriter_writeGeometry_r(geos.handle(), writer, degrees.get(), -1)
                    : nullptr;
        GEOSGeoJSONWriter_destroy_r(geos.handle(), writer);
        // A failed transform leaves `degrees` null, so both GEOS failures end up in this error.
        if (!text)
            throw std::runtime_error("cannot write the land of the coastlines: " +
                                     geos.lastError());
        file << "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": " << text << "}";
        GEOSFree_r(geos.handle(), text);
    }
    file << "]}\n";
    // A file that could not be opened or written leaves the stream failed, and this check then
    // throws.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace tolkmaps::tiler
