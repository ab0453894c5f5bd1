#ifndef TOLKMAPS_TILER_VECTORTILESET_H
#define TOLKMAPS_TILER_VECTORTILESET_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FeatureSource.h"

namespace tolkmaps::tiler {

// A set of vector tiles named "Z-X-Y.mvt" (a pattern such as
// "montevideo/*.mvt"), read as one layer through OGR's MVT driver with each
// tile's X, Y and Z taken from its file name. The tiles cut features at
// their edges and repeat them in every tile they reach; a feature named by
// its "@type" and "@id" attributes comes out once, its parts joined (areas
// unioned, lines merged, a point taken once). Features without an "@id"
// pass as they are. Tiles whose schema lacks a field the filter names hold
// none of the wanted features and are passed over.
class VectorTileSet : public FeatureSource {
public:
    // Throws SourceError when no tile matches, a tile cannot be read or the
    // filter suits no tile.
    VectorTileSet(const std::string& pattern, const std::string& layerName, const std::string& where,
                  GeosContext& geos);

    static bool isPattern(const std::string& path);
    // The tile of a file name "Z-X-Y.mvt"; false for any other name.
    static bool tileOf(const std::string& fileName, int& z, int& x, int& y);

    int64_t count() override { return static_cast<int64_t>(m_features.size()); }
    std::optional<SourceFeature> next(GeosContext& geos, int64_t& skipped) override;
    int64_t joinedRepeats() const override { return m_joinedRepeats; }

private:
    struct Parts {
        std::optional<SourceFeature> first;
        std::vector<GeosContext::Geometry> rest;
    };

    static std::vector<std::string> tileFiles(const std::string& pattern);
    bool readTile(const std::string& path, const std::string& layerName, const std::string& where,
                  GeosContext& geos);
    void add(SourceFeature feature);
    static GeosContext::Geometry joined(GeosContext& geos, Parts& parts);

    std::vector<Parts> m_features;
    std::map<std::string, size_t> m_byName;  // "@type/@id" -> index in m_features
    size_t m_next = 0;
    int64_t m_skipped = 0;
    int64_t m_joinedRepeats = 0;
};

}  // namespace tolkmaps::tiler

#endif
