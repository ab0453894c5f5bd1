/*
 * Finds a label's anchor on the world plane according to the feature's kind: lines go to onLine,
 * areas to a point that GEOS finds on the surface, and every other kind to the first part of its
 * geometry. Each route ends in at, which reads the point's coordinates. When GEOS yields no point
 * or no coordinate, the result is an empty optional and never a zero anchor.
 */
#include "LabelAnchor.h"

#include <cmath>

namespace tolkmaps::tiler {

namespace {

// 180 divided by pi, which turns atan2's radians into degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;
// The stretch around the middle whose direction turns the label, as a share
// of the line's length.
constexpr double kDirectionStretch = 0.05;

double lengthOf(const GeosContext& geos, const GEOSGeometry* line) {
    double length = 0;
    GEOSLength_r(geos.handle(), line, &length);
    return length;
}

// Within -90 to 90 degrees, so that the text never stands on its head.
float upright(double degrees) {
    // Turning by 180 keeps the line's direction and only flips the reading side: 135 becomes -45,
    // -120 becomes 60, and -90 becomes 90, so results fall in (-90, 90].
    if (degrees > 90) degrees -= 180;
    if (degrees <= -90) degrees += 180;
    return static_cast<float>(degrees);
}

}  // namespace

std::optional<LabelAnchor> LabelAnchor::of(const GeosContext& geos, const SourceFeature& feature) {
    switch (feature.kind()) {
        case SourceFeature::LINE:
            return onLine(geos, feature.geometry());
        case SourceFeature::AREA: {
            auto inside = geos.own(GEOSPointOnSurface_r(geos.handle(), feature.geometry()));
            // inside is empty when GEOS cannot find a point on the surface, and then no anchor is
            // given.
            return inside ? at(geos, inside.get()) : std::nullopt;
        }
        default:
            // Points and multipoints alike stand at their first part.
            return at(geos, GEOSGetGeometryN_r(geos.handle(), feature.geometry(), 0));
    }
}

std::optional<LabelAnchor> LabelAnchor::onLine(const GeosContext& geos, const GEOSGeometry* lines) {
    const GEOSGeometry* longest = nullptr;
    double longestLength = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(geos.handle(), lines); ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(geos.handle(), lines, i);
        const double length = lengthOf(geos, part);
        // The comparison is strict, so among parts of equal length the first one wins and
        // zero-length parts are never chosen; a geometry whose parts all have zero length gets no
        // anchor.
        if (length > longestLength) {
            longest = part;
            longestLength = length;
        }
    }
    if (!longest) return std::nullopt;
    auto middle = geos.own(GEOSInterpolateNormalized_r(geos.handle(), longest, 0.5));
    // The direction comes from the points at 45% and 55% of the length rather than from one
    // segment, so a vertex right at the middle does not decide the angle; for example, from (0,0)
    // to (10,10) it is 45.
    auto before = geos.own(GEOSInterpolateNormalized_r(geos.handle(), longest, 0.5 - kDirectionStretch));
    auto after = geos.own(GEOSInterpolateNormalized_r(geos.handle(), longest, 0.5 + kDirectionStretch));
    auto anchor = middle ? at(geos, middle.get()) : std::nullopt;
    auto from = before ? at(geos, before.get()) : std::nullopt;
    auto to = after ? at(geos, after.get()) : std::nullopt;
    // All three points are needed, because the angle uses both neighbours of the middle.
    if (!anchor || !from || !to) return std::nullopt;
    anchor->angle = upright(std::atan2(to->y - from->y, to->x - from->x) * kDegreesPerRadian);
    anchor->length = longestLength;
    return anchor;
}

std::optional<LabelAnchor> LabelAnchor::at(const GeosContext& geos, const GEOSGeometry* point) {
    LabelAnchor anchor;
    if (!point || !GEOSGeomGetX_r(geos.handle(), point, &anchor.x) || !GEOSGeomGetY_r(geos.handle(), point, &anchor.y))
        return std::nullopt;
    return anchor;
}

}  // namespace tolkmaps::tiler
