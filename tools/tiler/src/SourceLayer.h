#ifndef TOLKMAPS_TILER_SOURCELAYER_H
#define TOLKMAPS_TILER_SOURCELAYER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "FeatureSource.h"
#include "GeosContext.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// Raised when an input cannot be opened or read.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One layer of an OGR source (shapefile, OpenStreetMap file, GeoJSON,
// GeoPackage, ...) read feature by feature, filtered by an attribute filter,
// reprojected to WGS84 and then put on the world plane.
class SourceLayer : public FeatureSource {
public:
    // Throws SourceError when the source, the layer or the filter is bad.
    // `openOptions` are the driver's "NAME=VALUE" open options.
    SourceLayer(const std::string& path, const std::string& layerName, const std::string& where,
                const std::vector<std::string>& openOptions = {});

    int64_t count() override;
    std::optional<SourceFeature> next(GeosContext& geos, int64_t& skipped) override;
    // Sets the attribute filter (SQL WHERE, empty for none); false when the
    // layer cannot take it, as when it names a field the layer lacks.
    bool filter(const std::string& where);

private:
    std::optional<SourceFeature> convert(GeosContext& geos, OGRFeatureUniquePtr feature);

    GDALDatasetUniquePtr m_dataset;
    OGRLayer* m_layer = nullptr;
    OGRSpatialReference m_wgs84;
    std::unique_ptr<OGRCoordinateTransformation> m_toWgs84;
};

}  // namespace tolkmaps::tiler

#endif
