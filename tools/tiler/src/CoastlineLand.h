#ifndef TOLKMAPS_TILER_COASTLINELAND_H
#define TOLKMAPS_TILER_COASTLINELAND_H

#include <string>
#include <vector>

#include "GeosContext.h"
#include "WorldBox.h"

namespace tolkmaps::tiler {

// Land and sea of an OpenStreetMap extract from its own coastline ways,
// which have the land on their left. The coastlines are joined, carried to
// the extract's bounds and cut against them; of the faces that the
// coastlines and the bounds make, those on the coastlines' left are land.
// Everything on the world plane (y north), on the calling thread's context.
class CoastlineLand {
public:
    // The `natural=coastline` ways of an input as lines (closed ways that
    // the OpenStreetMap driver reads as areas give their outlines). Throws
    // SourceError.
    static std::vector<GeosContext::Geometry> readCoastlines(const std::string& path,
                                                             GeosContext& geos);

    // The land within `bounds`: the box less the sea that the coastlines
    // close off against it. An end of a coastline that stops inside the box
    // is carried straight to the box's nearest edge. Without coastlines the
    // whole box is land. Null when GEOS fails (see geos.lastError()).
    static GeosContext::Geometry land(GeosContext& geos,
                                      const std::vector<GeosContext::Geometry>& coastlines,
                                      const WorldBox& bounds);

    // Writes an area as a GeoJSON feature collection in degrees (one
    // feature, no properties; none for an empty area). Throws
    // std::runtime_error when the file cannot be written.
    static void writeGeoJson(const GeosContext& geos, const GEOSGeometry* area,
                             const std::string& path);
};

}  // namespace tolkmaps::tiler

#endif
