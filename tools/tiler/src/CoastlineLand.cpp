#include "CoastlineLand.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>

#include "OsmTagColumns.h"
#include "RoutedInput.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

using Geometry = GeosContext::Geometry;
using Point = std::pair<double, double>;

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
    if (type == GEOS_LINESTRING || type == GEOS_LINEARRING) {
        use(geometry);
    } else if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0; i < GEOSGetNumGeometries_r(geos.handle(), geometry); ++i)
            eachLine(geos, GEOSGetGeometryN_r(geos.handle(), geometry, i), use);
    }
}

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
        if (points.size() < 2) return;
        if (points.front() != points.back()) {
            if (inside(points.front(), bounds))
                points.insert(points.begin(), nearestEdge(points.front(), bounds));
            if (inside(points.back(), bounds)) points.push_back(nearestEdge(points.back(), bounds));
        }
        lines.push_back(lineOf(geos, points));
    });
    return collectionOf(geos, std::move(lines), GEOS_MULTILINESTRING);
}

// Points just left (land) and right (sea) of the middle of every coastline
// segment.
struct SideSamples {
    std::vector<Geometry> land;
    std::vector<Geometry> sea;
};

SideSamples sideSamples(const GeosContext& geos, const GEOSGeometry* coastlines) {
    SideSamples samples;
    eachLine(geos, coastlines, [&](const GEOSGeometry* line) {
        const std::vector<Point> points = pointsOf(geos, line);
        for (size_t i = 1; i < points.size(); ++i) {
            const double dx = points[i].first - points[i - 1].first;
            const double dy = points[i].second - points[i - 1].second;
            const double length = std::hypot(dx, dy);
            if (length == 0) continue;
            const double step = std::min(1.0, length / 4) / length;
            const double mx = (points[i].first + points[i - 1].first) / 2;
            const double my = (points[i].second + points[i - 1].second) / 2;
            samples.land.push_back(geos.own(
                GEOSGeom_createPointFromXY_r(geos.handle(), mx - dy * step, my + dx * step)));
            samples.sea.push_back(geos.own(
                GEOSGeom_createPointFromXY_r(geos.handle(), mx + dy * step, my - dx * step)));
        }
    });
    return samples;
}

size_t countWithin(const GeosContext& geos, const GEOSPreparedGeometry* face,
                   const std::vector<Geometry>& points) {
    return static_cast<size_t>(
        std::count_if(points.begin(), points.end(), [&](const Geometry& point) {
            return GEOSPreparedContains_r(geos.handle(), face, point.get()) == 1;
        }));
}

// Whether more of the samples in the face lie on the coastlines' land side
// (a face that no coastline borders is land).
bool isLand(const GeosContext& geos, const GEOSGeometry* face, const SideSamples& samples) {
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.handle(), face);
    const size_t land = countWithin(geos, prepared, samples.land);
    const size_t sea = countWithin(geos, prepared, samples.sea);
    GEOSPreparedGeom_destroy_r(geos.handle(), prepared);
    return land >= sea;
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
    if (coastlines.empty()) return box;
    std::vector<Geometry> copies;
    for (const auto& coastline : coastlines)
        copies.push_back(geos.own(GEOSGeom_clone_r(geos.handle(), coastline.get())));
    const Geometry all = collectionOf(geos, std::move(copies), GEOS_GEOMETRYCOLLECTION);
    const Geometry merged = geos.own(GEOSLineMerge_r(geos.handle(), all.get()));
    if (!merged) return nullptr;
    const Geometry reaching = reachingBounds(geos, merged.get(), bounds);
    const Geometry clipped = geos.own(GEOSIntersection_r(geos.handle(), reaching.get(), box.get()));
    const Geometry outline = geos.own(GEOSBoundary_r(geos.handle(), box.get()));
    if (!clipped || !outline) return nullptr;
    const Geometry noded = geos.own(GEOSUnion_r(geos.handle(), clipped.get(), outline.get()));
    if (!noded) return nullptr;
    const GEOSGeometry* linework[] = {noded.get()};
    const Geometry faces = geos.own(GEOSPolygonize_r(geos.handle(), linework, 1));
    if (!faces) return nullptr;
    const SideSamples samples = sideSamples(geos, clipped.get());
    std::vector<Geometry> landFaces;
    for (int i = 0; i < GEOSGetNumGeometries_r(geos.handle(), faces.get()); ++i) {
        const GEOSGeometry* face = GEOSGetGeometryN_r(geos.handle(), faces.get(), i);
        if (isLand(geos, face, samples))
            landFaces.push_back(geos.own(GEOSGeom_clone_r(geos.handle(), face)));
    }
    const Geometry collected = collectionOf(geos, std::move(landFaces), GEOS_GEOMETRYCOLLECTION);
    return geos.own(GEOSUnaryUnion_r(geos.handle(), collected.get()));
}

void CoastlineLand::writeGeoJson(const GeosContext& geos, const GEOSGeometry* area,
                                 const std::string& path) {
    std::ofstream file(path);
    file << "{\"type\": \"FeatureCollection\", \"features\": [";
    if (GEOSisEmpty_r(geos.handle(), area) == 0) {
        const auto toDegrees = [](double* x, double* y, void*) {
            *x = WorldProjection::longitude(*x);
            *y = WorldProjection::latitude(*y);
            return 1;
        };
        const Geometry degrees =
            geos.own(GEOSGeom_transformXY_r(geos.handle(), area, toDegrees, nullptr));
        GEOSGeoJSONWriter* writer = GEOSGeoJSONWriter_create_r(geos.handle());
        char* text =
            degrees ? GEOSGeoJSONWriter_writeGeometry_r(geos.handle(), writer, degrees.get(), -1)
                    : nullptr;
        GEOSGeoJSONWriter_destroy_r(geos.handle(), writer);
        if (!text)
            throw std::runtime_error("cannot write the land of the coastlines: " +
                                     geos.lastError());
        file << "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": " << text << "}";
        GEOSFree_r(geos.handle(), text);
    }
    file << "]}\n";
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace tolkmaps::tiler
