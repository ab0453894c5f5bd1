#ifndef TOLKMAPS_TILER_VECTORTILESET_H
#define TOLKMAPS_TILER_VECTORTILESET_H

#include <cstdint>
#include <optional>
#include <string>

#include "FeatureSource.h"
#include "RoutedTileSet.h"

namespace tolkmaps::tiler {

// A set of vector tiles named "Z-X-Y.mvt" (a pattern such as
// "montevideo/*.mvt") read as one layer, the parts of an object that
// several tiles repeat joined into one feature (see RoutedTileSet, here with
// one reader). Tiles whose schema lacks a field the filter names hold none of
// the wanted features and are passed over.
class VectorTileSet : public FeatureSource {
public:
    // Throws SourceError when no tile matches, a tile cannot be read or the
    // filter suits no tile.
    VectorTileSet(const std::string& pattern, const std::string& layerName, const std::string& where,
                  GeosContext& geos);

    static bool isPattern(const std::string& path);
    // The tile of a file name "Z-X-Y.mvt"; false for any other name.
    static bool tileOf(const std::string& fileName, int& z, int& x, int& y);

    int64_t count() override { return static_cast<int64_t>(m_tiles.count()); }
    std::optional<SourceFeature> next(GeosContext& geos, int64_t& skipped) override;
    int64_t joinedRepeats() const override { return m_tiles.joinedRepeats()[0]; }

private:
    RoutedTileSet m_tiles;
    bool m_skippedTold = false;
};

}  // namespace tolkmaps::tiler

#endif
