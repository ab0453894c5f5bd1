#ifndef TOLKMAPS_TILER_ROUTEDTILESET_H
#define TOLKMAPS_TILER_ROUTEDTILESET_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GeosContext.h"
#include "LayerFilter.h"
#include "SourceFeature.h"

namespace tolkmaps::tiler {

// A set of vector tiles named "Z-X-Y.mvt" (a pattern such as
// "montevideo/*.mvt") read once for several readers (the recipe layers that
// name it) through OGR's MVT driver, each tile's X, Y and Z taken from its
// file name. Each reader takes the features of its layer that pass its
// filter; tiles whose schema lacks a field a filter names hold none of that
// reader's features. The tiles cut features at their edges and repeat them
// in every tile they reach: an object named by its "@type" and "@id"
// attributes comes out once per reader, its parts that the reader took
// joined (areas unioned, lines merged, a point taken once), in the order of
// the first part the reader took. Readers that took the same parts share one
// feature. Features without an "@id" pass as they are. Reads the whole set
// when made, so it holds every feature some reader takes.
class RoutedTileSet {
public:
    // Throws SourceError when no tile matches, a tile or a layer cannot be
    // read or a reader's filter suits no tile.
    RoutedTileSet(const std::string& pattern, const std::vector<LayerFilter>& readers, GeosContext& geos);

    // Features to hand out in all.
    size_t count() const { return m_jobs.size(); }
    size_t handedOut() const { return m_next; }
    // The next feature and the readers that take it, or nothing at the end.
    std::optional<SourceFeature> next(std::vector<size_t>& readers);
    // Per reader: features without a usable geometry, and parts joined
    // into a feature that came before them.
    const std::vector<int64_t>& skipped() const { return m_skipped; }
    const std::vector<int64_t>& joinedRepeats() const { return m_joinedRepeats; }

    // The files of the pattern's folder whose names are "Z-X-Y.mvt" and
    // match the pattern around its "*", sorted so that runs are repeatable.
    static std::vector<std::string> tileFiles(const std::string& pattern);

private:
    struct Part {
        std::optional<SourceFeature> feature;
        std::vector<size_t> readers;  // ascending
        size_t order = 0;             // place in reading order
    };
    struct Object {
        std::vector<Part> parts;
    };
    struct Job {
        size_t order = 0;  // the first part's place in reading order
        std::optional<SourceFeature> feature;
        std::vector<size_t> readers;
    };

    void readTile(const std::string& path, const std::vector<LayerFilter>& readers, GeosContext& geos);
    void add(SourceFeature feature, std::vector<size_t> readers);
    void makeJobs(GeosContext& geos);
    void makeJobs(GeosContext& geos, Object& object);
    static GeosContext::Geometry joined(GeosContext& geos, const SourceFeature& first,
                                        std::vector<GeosContext::Geometry>& rest);

    std::vector<Object> m_objects;
    std::map<std::string, size_t> m_byName;  // "@type/@id" -> index in m_objects
    std::vector<bool> m_filtered;            // per reader: some tile took its filter
    std::vector<int64_t> m_skipped;
    std::vector<int64_t> m_joinedRepeats;
    std::vector<Job> m_jobs;
    size_t m_parts = 0;
    size_t m_next = 0;
};

}  // namespace tolkmaps::tiler

#endif
