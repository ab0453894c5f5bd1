/*
 * Recognises tile file patterns and "Z-X-Y.mvt" names. It adapts a RoutedTileSet built with one
 * layer filter to the FeatureSource interface, so index 0 of its per-filter results belongs to
 * this layer.
 */
#include "VectorTileSet.h"

#include <cstdio>
#include <vector>

namespace tolkmaps::tiler {

namespace {

const char* const kExtension = ".mvt";

}  // namespace

bool VectorTileSet::isPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('*') != std::string::npos && name.size() > 4 &&
           name.compare(name.size() - 4, 4, kExtension) == 0;
}

bool VectorTileSet::tileOf(const std::string& fileName, int& z, int& x, int& y) {
    int used = 0;
    // %n stores how many characters were consumed, and the next check requires that to be the
    // whole name, so "3-1-2.mvt.bak" is refused.
    if (std::sscanf(fileName.c_str(), "%d-%d-%d.mvt%n", &z, &x, &y, &used) != 3) return false;
    // A level z has 2^z tiles per side; z outside 0..30 gives side 0, which fails every x < side.
    // With z = 2, x and y must lie in 0..3.
    const long long side = z >= 0 && z <= 30 ? 1LL << z : 0;
    return static_cast<size_t>(used) == fileName.size() && x >= 0 && y >= 0 && x < side && y < side;
}

VectorTileSet::VectorTileSet(const std::string& pattern, const std::string& layerName, const std::string& where,
                             GeosContext& geos)
    : m_tiles(pattern, {LayerFilter{layerName, where}}, geos) {}

std::optional<SourceFeature> VectorTileSet::next(GeosContext&, int64_t& skipped) {
    // The set's skip count for its one filter is added to the caller's tally only on the first
    // call, so later calls do not count it again.
    if (!m_skippedTold) skipped += m_tiles.skipped()[0];
    m_skippedTold = true;
    // The call requires this vector, and its contents are not used here.
    std::vector<size_t> readers;
    return m_tiles.next(readers);
}

}  // namespace tolkmaps::tiler
