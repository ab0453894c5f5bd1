/*
 * Reads OGR features into source features. The constructor decides once per layer whether
 * coordinates need reprojecting to WGS84 longitude and latitude. For each feature, convert makes
 * the geometry linear and two-dimensional, reprojects it, hands it to GEOS as little-endian ISO
 * WKB, and moves every point onto the world plane with WorldProjection. A layer without a
 * reference system, or one already in WGS84, is taken as it is.
 */
#include "FeatureProjection.h"

#include <vector>

#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

// GEOS calls this for each point; returning 1 tells GEOS the point was mapped.
int toWorld(double* x, double* y, void*) {
    *x = WorldProjection::x(*x);
    *y = WorldProjection::y(*y);
    return 1;
}

}  // namespace

FeatureProjection::FeatureProjection(OGRLayer& layer, const std::string& path) {
    m_wgs84.SetWellKnownGeogCS("WGS84");
    // Longitude is x and latitude y on both sides of the transformation.
    m_wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const OGRSpatialReference* source = layer.GetSpatialRef();
    if (source && !source->IsSame(&m_wgs84)) {
        OGRSpatialReference sourceCopy(*source);
        sourceCopy.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        m_toWgs84.reset(OGRCreateCoordinateTransformation(&sourceCopy, &m_wgs84));
        if (!m_toWgs84) throw SourceError("input " + path + ": no transformation to WGS84");
    }
}

std::optional<SourceFeature> FeatureProjection::convert(GeosContext& geos, OGRFeatureUniquePtr feature) const {
    OGRGeometry* geometry = feature->GetGeometryRef();
    if (!geometry || geometry->IsEmpty()) return std::nullopt;
    std::unique_ptr<OGRGeometry> linear(geometry->hasCurveGeometry() ? geometry->getLinearGeometry()
                                                                      : geometry->clone());
    // Curves become line segments and heights are dropped before the kind is taken, so kindOf sees
    // a plain two-dimensional type.
    linear->flattenTo2D();
    const auto kind = SourceFeature::kindOf(linear->getGeometryType());
    if (kind == SourceFeature::NONE) return std::nullopt;
    if (m_toWgs84 && linear->transform(m_toWgs84.get()) != OGRERR_NONE) return std::nullopt;
    std::vector<unsigned char> wkb(linear->WkbSize());
    linear->exportToWkb(wkbNDR, wkb.data(), wkbVariantIso);
    auto parsed = geos.fromWkb(wkb.data(), wkb.size());
    if (!parsed) return std::nullopt;
    auto world = geos.own(GEOSGeom_transformXY_r(geos.handle(), parsed.get(), &toWorld, nullptr));
    if (!world) return std::nullopt;
    return SourceFeature(std::move(feature), std::move(world), kind);
}

}  // namespace tolkmaps::tiler
