/*
 * Opens one vector layer through GDAL, applies an optional attribute filter and hands out features
 * one at a time, converted by a FeatureProjection built from the layer. Changing the filter or
 * counting rewinds the layer, so `next` then starts again from the first matching feature.
 */
#include "SourceLayer.h"

#include <vector>

namespace tolkmaps::tiler {

namespace {

void registerDrivers() {
    // The static initialiser runs once per process: it registers the drivers and sends CPL's log
    // to /dev/null before any open.
    static const bool registered = [] {
        GDALAllRegister();
        CPLSetConfigOption("CPL_LOG", "/dev/null");
        return true;
    }();
    (void)registered;
}

}  // namespace

GDALDatasetUniquePtr SourceLayer::openDataset(const std::string& path, const std::vector<std::string>& openOptions) {
    registerDrivers();
    // Cleared so that the message read after a failed open belongs to this open and not to an
    // earlier call.
    CPLErrorReset();
    std::vector<const char*> options;
    for (const auto& option : openOptions) options.push_back(option.c_str());
    // GDAL reads the option list up to a null entry.
    options.push_back(nullptr);
    GDALDatasetUniquePtr dataset(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, options.data(), nullptr));
    if (!dataset) {
        const std::string reason = CPLGetLastErrorMsg();
        throw SourceError("cannot open input " + path + ": " +
                          (reason.empty() ? "missing, unreadable or in no format GDAL reads" : reason));
    }
    return dataset;
}

OGRLayer* SourceLayer::layerOf(GDALDataset& dataset, const std::string& path, const std::string& layerName) {
    // With an empty name, a dataset without layers is reported as having no layer "".
    OGRLayer* layer = layerName.empty() ? dataset.GetLayer(0) : dataset.GetLayerByName(layerName.c_str());
    if (!layer) throw SourceError("input " + path + " has no layer \"" + layerName + "\"");
    return layer;
}

SourceLayer::SourceLayer(const std::string& path, const std::string& layerName, const std::string& where,
                         const std::vector<std::string>& openOptions)
    : m_dataset(openDataset(path, openOptions)), m_layer(layerOf(*m_dataset, path, layerName)) {
    if (!where.empty() && m_layer->SetAttributeFilter(where.c_str()) != OGRERR_NONE)
        throw SourceError("input " + path + ": bad filter \"" + where + "\": " + CPLGetLastErrorMsg());
    m_projection = std::make_unique<FeatureProjection>(*m_layer, path);
    // Rewinds so that the first `next` starts at the first matching feature.
    m_layer->ResetReading();
}

bool SourceLayer::filter(const std::string& where) {
    const bool taken = m_layer->SetAttributeFilter(where.empty() ? nullptr : where.c_str()) == OGRERR_NONE;
    m_layer->ResetReading();
    return taken;
}

int64_t SourceLayer::count() {
    // TRUE lets the driver scan the layer when it cannot count cheaply. The rewind afterwards
    // keeps `next` starting from the first feature.
    const int64_t features = m_layer->GetFeatureCount(TRUE);
    m_layer->ResetReading();
    return features;
}

std::optional<SourceFeature> SourceLayer::next(GeosContext& geos, int64_t& skipped) {
    while (OGRFeature* raw = m_layer->GetNextFeature()) {
        auto feature = m_projection->convert(geos, OGRFeatureUniquePtr(raw));
        if (feature) return feature;
        // Features the projection rejects are counted in `skipped` and reading goes on; the loop
        // ends only at the layer's end.
        ++skipped;
    }
    return std::nullopt;
}

}  // namespace tolkmaps::tiler
