#ifndef TOLKMAPS_TILER_LABELANCHOR_H
#define TOLKMAPS_TILER_LABELANCHOR_H

#include <optional>

#include "GeosContext.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// Where a feature's label stands on the world plane: a point at the point;
// a line at the middle of its longest part, turned along it (degrees
// anticlockwise from east, kept upright within -90 to 90); an area at a
// point inside it.
struct LabelAnchor {
    double x = 0;
    double y = 0;
    std::optional<float> angle;
    // The length of the line part the label stands on (world units); 0 for
    // points and areas.
    double length = 0;

    // Nothing when GEOS cannot find a point.
    static std::optional<LabelAnchor> of(const GeosContext& geos, const SourceFeature& feature);

private:
    static std::optional<LabelAnchor> onLine(const GeosContext& geos, const GEOSGeometry* lines);
    static std::optional<LabelAnchor> at(const GeosContext& geos, const GEOSGeometry* point);
};

}  // namespace tolkmaps::tiler

#endif
