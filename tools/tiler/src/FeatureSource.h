#ifndef TOLKMAPS_TILER_FEATURESOURCE_H
#define TOLKMAPS_TILER_FEATURESOURCE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "GeosContext.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// Where a recipe layer's features come from: one OGR layer, or a set of
// vector tiles read as one layer.
class FeatureSource {
public:
    virtual ~FeatureSource() = default;

    // The number of features that pass the filter (may read the whole source).
    virtual int64_t count() = 0;
    // The next feature whose geometry converts, or nothing at the end;
    // features without a usable geometry are counted in `skipped`.
    virtual std::optional<SourceFeature> next(GeosContext& geos, int64_t& skipped) = 0;
    // Copies of features that the source repeats and that were joined into
    // one feature.
    virtual int64_t joinedRepeats() const { return 0; }

    // A vector tile set when `path` names tiles by a pattern (a "*" in a
    // ".mvt" file name), else one OGR layer. Throws SourceError.
    static std::unique_ptr<FeatureSource> open(const std::string& path, const std::string& layerName,
                                               const std::string& where, GeosContext& geos);
};

}  // namespace tolkmaps::tiler

#endif
