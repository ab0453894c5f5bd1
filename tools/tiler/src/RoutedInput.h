#ifndef TOLKMAPS_TILER_ROUTEDINPUT_H
#define TOLKMAPS_TILER_ROUTEDINPUT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "FeatureProjection.h"
#include "GeosContext.h"
#include "LayerFilter.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// One OGR input read once for several readers (the recipe layers that name
// it): each reader takes the features of one of its layers that pass its
// attribute filter, and a feature that several readers take is read and
// converted once. An OpenStreetMap file is read in one pass for all its
// layers, in file order; other inputs layer by layer. Within one layer the
// features come in the order the layer gives them.
class RoutedInput {
public:
    // Throws SourceError when the input, a layer or a filter is bad (the
    // message names the reader's layer and the filter).
    RoutedInput(const std::string& path, const std::vector<LayerFilter>& readers,
                const std::vector<std::string>& openOptions = {});

    // The next feature that some reader takes, with those readers' numbers
    // in `takers`; features without a usable geometry are counted, per
    // reader that would have taken them, in `skipped` (one per reader).
    std::optional<SourceFeature> next(GeosContext& geos, std::vector<size_t>& takers, std::vector<int64_t>& skipped);
    // About how much of the input has been read, 0 to 1.
    double share() const;

private:
    struct Layer {
        OGRLayer* layer = nullptr;
        std::unique_ptr<FeatureProjection> projection;
        std::vector<size_t> readers;
        // Per reader of this layer, its filter (null: takes every feature).
        std::vector<std::unique_ptr<OGRFeatureQuery>> filters;
        int64_t count = -1;  // features in the layer, -1 when unknown
    };

    Layer& layerFor(const std::string& path, const std::string& name);
    void compileFilters(const std::string& path, const std::vector<LayerFilter>& readers);
    OGRFeature* nextRaw(Layer*& from);
    void takers(Layer& layer, OGRFeature& feature, std::vector<size_t>& out) const;

    GDALDatasetUniquePtr m_dataset;
    std::vector<Layer> m_layers;
    bool m_interleaved = false;  // the dataset hands out the features of all layers in file order
    size_t m_current = 0;        // layer by layer: the one being read
    int64_t m_readInCurrent = 0;
    double m_share = 0;
};

}  // namespace tolkmaps::tiler

#endif
