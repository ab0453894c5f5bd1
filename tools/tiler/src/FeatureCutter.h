#ifndef TOLKMAPS_TILER_FEATURECUTTER_H
#define TOLKMAPS_TILER_FEATURECUTTER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AreaTriangulator.h"
#include "FeatureCuts.h"
#include "GeosContext.h"
#include "LineSplitter.h"
#include "Recipe.h"
#include "SourceFeature.h"
#include "TileCutter.h"
#include "TileSet.h"

namespace tolkmaps::tiler {

struct LabelAnchor;

// Cuts features into the tiles of a recipe layer's levels: areas are
// simplified per level, clipped and triangulated, lines clipped with a margin
// and split, points and named lines become labels in the one tile of each
// level that holds them. One cutter per thread: it owns its GEOS context and
// reads the recipe and the fill targets, which must not change while it cuts.
// The feature's geometry may come from another thread's GEOS context, but
// only this thread may touch it during the cut.
class FeatureCutter {
public:
    // Both references must outlive the cutter. `fillTargets`: per level, the
    // tiles that layers with "fill_tiles" fill.
    FeatureCutter(const Recipe& recipe, const std::map<int, TileSet>& fillTargets);

    // What the feature gives as recipe layer `layer`.
    FeatureCuts cut(size_t layer, const SourceFeature& feature);

    // Object id of a label: the recipe layer in the upper 16 bits, the
    // feature id in the lower 48, so that a feature keeps its id at every
    // level.
    static uint64_t objectId(size_t layerIndex, int64_t featureId);

private:
    struct FeatureCut {
        const RecipeLayer& layer;
        bool area;
        int firstLevel;
        FeatureCuts& out;
    };

    bool cutGeometry(const FeatureCut& cut, const GEOSGeometry* geometry);
    bool cutRepaired(const FeatureCut& cut, const GEOSGeometry* geometry, const std::vector<WorldBox>& regions);
    bool cutLevels(const FeatureCut& cut, const GEOSGeometry* geometry, const std::vector<WorldBox>& regions);
    bool cutArea(const FeatureCut& cut, const GEOSGeometry* shape, int level, const std::vector<WorldBox>& regions);
    bool cutLine(const FeatureCut& cut, const GEOSGeometry* shape, int level, const std::vector<WorldBox>& regions);
    bool placeLabels(const FeatureCut& cut, const SourceFeature& feature);
    LabelPoint makeLabel(const RecipeLayer& layer, const SourceFeature& feature, size_t index,
                         const LabelAnchor& anchor) const;
    static std::string categoryOf(const RecipeLayer& layer, const SourceFeature& feature);
    static int firstLevel(const RecipeLayer& layer, const SourceFeature& feature);
    // A region grown to whole tiles of `level` plus the line margin: what
    // the tiles over the region at that level and below can reach.
    static WorldBox regionReach(const WorldBox& region, int level);
    bool reachesRegions(const RecipeLayer& layer, const GEOSGeometry* geometry, int level) const;
    const TileSet* fillTargets(const RecipeLayer& layer, int level) const;
    GeosContext::Geometry simplified(const GEOSGeometry* geometry, double tolerance, bool area) const;

    const Recipe& m_recipe;
    const std::map<int, TileSet>& m_fillTargets;
    GeosContext m_geos;
    TileCutter m_cutter;
    AreaTriangulator m_triangulator;
    LineSplitter m_splitter;
};

}  // namespace tolkmaps::tiler

#endif
