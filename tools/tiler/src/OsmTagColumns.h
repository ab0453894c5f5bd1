#ifndef TOLKMAPS_TILER_OSMTAGCOLUMNS_H
#define TOLKMAPS_TILER_OSMTAGCOLUMNS_H

#include <string>
#include <vector>

#include "LayerFilter.h"

namespace tolkmaps::tiler {

// OpenStreetMap tags that filters name as columns. GDAL's OSM driver makes
// columns of a fixed list of keys per layer and packs every other tag into
// "other_tags", where a filter reaches it only by LIKE on the packed text.
// For the keys that the filters name and that are no column, this writes a
// copy of the driver's configuration with those keys added as columns of
// their layers, and gives the open option that reads the input with it, so
// that `amenity IS NOT NULL` works on points as `highway IS NOT NULL` does.
// The copy is removed with the object; open the input while it lives.
class OsmTagColumns {
public:
    // Inputs of other formats need nothing. Throws SourceError when the
    // input or a layer cannot be opened, std::runtime_error when the
    // configuration cannot be copied.
    OsmTagColumns(const std::string& path, const std::vector<LayerFilter>& uses);
    ~OsmTagColumns();
    OsmTagColumns(const OsmTagColumns&) = delete;
    OsmTagColumns& operator=(const OsmTagColumns&) = delete;

    // The driver's open options for the input (none, or the configuration).
    const std::vector<std::string>& openOptions() const { return m_openOptions; }

    // The names that an OGR SQL filter uses as columns: bare words that are
    // no keyword or function, and double-quoted names; not OGR's own special
    // fields (FID, OGR_GEOMETRY, ...).
    static std::vector<std::string> columnsIn(const std::string& where);

private:
    std::string m_configPath;
    std::vector<std::string> m_openOptions;
};

}  // namespace tolkmaps::tiler

#endif
