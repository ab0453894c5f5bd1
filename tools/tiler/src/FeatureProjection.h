#ifndef TOLKMAPS_TILER_FEATUREPROJECTION_H
#define TOLKMAPS_TILER_FEATUREPROJECTION_H

#include <memory>
#include <optional>
#include <string>

#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "GeosContext.h"
#include "SourceError.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// Turns the OGR features of one layer into source features: curves made
// linear, heights dropped, reprojected to WGS84 and put on the world plane.
class FeatureProjection {
public:
    // Throws SourceError when the layer's reference system has no
    // transformation to WGS84; `path` names the input in the message.
    FeatureProjection(OGRLayer& layer, const std::string& path);

    // Nothing when the feature has no usable geometry.
    std::optional<SourceFeature> convert(GeosContext& geos, OGRFeatureUniquePtr feature) const;

private:
    OGRSpatialReference m_wgs84;
    std::unique_ptr<OGRCoordinateTransformation> m_toWgs84;
};

}  // namespace tolkmaps::tiler

#endif
