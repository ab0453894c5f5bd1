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

#include "FeatureProjection.h"
#include "FeatureSource.h"
#include "GeosContext.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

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

    // Opens a vector source; throws SourceError.
    static GDALDatasetUniquePtr openDataset(const std::string& path, const std::vector<std::string>& openOptions);
    // The layer of that name (the first when empty); throws SourceError.
    static OGRLayer* layerOf(GDALDataset& dataset, const std::string& path, const std::string& layerName);

private:
    GDALDatasetUniquePtr m_dataset;
    OGRLayer* m_layer = nullptr;
    std::unique_ptr<FeatureProjection> m_projection;
};

}  // namespace tolkmaps::tiler

#endif
