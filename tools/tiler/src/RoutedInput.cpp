/*
 * Opens one OGR input and routes its features to several readers. The constructor groups the
 * readers by OGR layer and compiles their filters. For an OpenStreetMap file it also limits the
 * interleaved read to the layers in use. next then pulls raw features through nextRaw, asks takers
 * which readers want each one, and converts it once for all of them. share tracks progress as
 * nextRaw advances.
 */
#include "RoutedInput.h"

#include <cstring>

#include "RecipeLayer.h"
#include "SourceLayer.h"

namespace tolkmaps::tiler {

RoutedInput::RoutedInput(const std::string& path, const std::vector<LayerFilter>& readers,
                         const std::vector<std::string>& openOptions)
    : m_dataset(SourceLayer::openDataset(path, openOptions)) {
    m_interleaved = std::strcmp(m_dataset->GetDriverName(), "OSM") == 0;
    // There is at most one entry per reader, so the push_back in layerFor stays within this
    // capacity.
    m_layers.reserve(readers.size());
    for (size_t i = 0; i < readers.size(); ++i) {
        // Readers naming the same OGR layer share its entry, so that layer is read once.
        Layer& layer = layerFor(path, readers[i].layerName);
        layer.readers.push_back(i);
    }
    compileFilters(path, readers);
    if (m_interleaved) {
        std::string names;
        for (const auto& layer : m_layers) names += (names.empty() ? "" : ",") + std::string(layer.layer->GetName());
        // Limits the one-pass read to the layers used, as in "SET interest_layers = points,lines";
        // ResetReading then starts the pass afresh.
        m_dataset->ExecuteSQL(("SET interest_layers = " + names).c_str(), nullptr, nullptr);
        m_dataset->ResetReading();
    }
}

RoutedInput::Layer& RoutedInput::layerFor(const std::string& path, const std::string& name) {
    OGRLayer* found = SourceLayer::layerOf(*m_dataset, path, name);
    for (auto& layer : m_layers) {
        if (layer.layer == found) return layer;
    }
    Layer layer;
    layer.layer = found;
    layer.projection = std::make_unique<FeatureProjection>(*found, path);
    // Without forcing, OGR gives -1 when a count is not cheap to get; share then counts nothing
    // within the layer.
    layer.count = found->GetFeatureCount(FALSE);
    m_layers.push_back(std::move(layer));
    return m_layers.back();
}

// Each reader's filter, checked against its layer's columns; the layer
// itself filters by all of them together, so that a feature no reader
// takes is not even converted.
void RoutedInput::compileFilters(const std::string& path, const std::vector<LayerFilter>& readers) {
    for (auto& layer : m_layers) {
        std::string any;
        bool everything = false;
        for (size_t reader : layer.readers) {
            const std::string& where = readers[reader].where;
            if (where.empty()) {
                everything = true;
                // An empty slot keeps filters aligned with readers, and the layer itself is left
                // unfiltered since this reader takes everything.
                layer.filters.emplace_back();
                continue;
            }
            auto query = std::make_unique<OGRFeatureQuery>();
            CPLErrorReset();
            if (query->Compile(layer.layer, where.c_str()) != OGRERR_NONE)
                throw SourceError("input " + RecipeLayer::label(path, readers[reader].layerName, "") + ": bad filter \"" +
                                  where + "\": " + CPLGetLastErrorMsg());
            layer.filters.push_back(std::move(query));
            // Two readers with filters a and b give "(a) OR (b)".
            any += (any.empty() ? "(" : " OR (") + where + ")";
        }
        if (!everything && layer.layer->SetAttributeFilter(any.c_str()) != OGRERR_NONE)
            throw SourceError("input " + path + ": bad filter \"" + any + "\": " + CPLGetLastErrorMsg());
        // Restarts reading so the new filter applies from the first feature.
        layer.layer->ResetReading();
    }
}

OGRFeature* RoutedInput::nextRaw(Layer*& from) {
    if (m_interleaved) {
        OGRLayer* layer = nullptr;
        double share = 0;
        OGRFeature* feature = m_dataset->GetNextFeature(&layer, &share, nullptr, nullptr);
        m_share = share;
        // A feature from a layer that no reader named leaves from null, and next skips it.
        for (auto& candidate : m_layers) {
            if (candidate.layer == layer) from = &candidate;
        }
        return feature;
    }
    while (m_current < m_layers.size()) {
        Layer& layer = m_layers[m_current];
        if (OGRFeature* feature = layer.layer->GetNextFeature()) {
            ++m_readInCurrent;
            from = &layer;
            // With 3 layers, the second being read and 50 of its 200 features read: inLayer is
            // 0.25 and share is (1 + 0.25) / 3 ≈ 0.42.
            const double inLayer = layer.count > 0 ? std::min(1.0, double(m_readInCurrent) / double(layer.count)) : 0;
            m_share = (double(m_current) + inLayer) / double(m_layers.size());
            return feature;
        }
        ++m_current;
        m_readInCurrent = 0;
    }
    m_share = 1;
    return nullptr;
}

void RoutedInput::takers(Layer& layer, OGRFeature& feature, std::vector<size_t>& out) const {
    out.clear();
    for (size_t i = 0; i < layer.readers.size(); ++i) {
        // One reader: the layer's own filter has already decided.
        if (!layer.filters[i] || layer.readers.size() == 1 || layer.filters[i]->Evaluate(&feature))
            out.push_back(layer.readers[i]);
    }
}

std::optional<SourceFeature> RoutedInput::next(GeosContext& geos, std::vector<size_t>& takers,
                                               std::vector<int64_t>& skipped) {
    for (;;) {
        Layer* layer = nullptr;
        OGRFeature* raw = nextRaw(layer);
        if (!raw) return std::nullopt;
        // Owned here so that a feature no reader takes is freed on continue.
        OGRFeatureUniquePtr feature(raw);
        if (!layer) continue;
        this->takers(*layer, *feature, takers);
        if (takers.empty()) continue;
        auto converted = layer->projection->convert(geos, std::move(feature));
        if (converted) return converted;
        // skipped is indexed by reader number, so it must have one slot per reader.
        for (size_t reader : takers) ++skipped[reader];
    }
}

double RoutedInput::share() const { return m_share; }

}  // namespace tolkmaps::tiler
