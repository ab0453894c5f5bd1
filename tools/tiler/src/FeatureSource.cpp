/*
 * Picks the kind of source from the path: a tile-name pattern opens a VectorTileSet, which also
 * needs the GEOS context, and any other path opens a SourceLayer.
 */
#include "FeatureSource.h"

#include "SourceLayer.h"
#include "VectorTileSet.h"

namespace tolkmaps::tiler {

std::unique_ptr<FeatureSource> FeatureSource::open(const std::string& path, const std::string& layerName,
                                                   const std::string& where, GeosContext& geos) {
    if (VectorTileSet::isPattern(path)) return std::make_unique<VectorTileSet>(path, layerName, where, geos);
    return std::make_unique<SourceLayer>(path, layerName, where);
}

}  // namespace tolkmaps::tiler
