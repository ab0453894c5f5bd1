#ifndef TOLKMAPS_TILER_ATTRIBUTIONLIST_H
#define TOLKMAPS_TILER_ATTRIBUTIONLIST_H

#include <map>
#include <string>
#include <vector>

#include "WorldBox.h"

namespace tolkmaps::tiler {

// The attributions of the data in a store, each with where its data lies,
// so that a map can show the attribution of what is in view. As JSON:
//
//   [{"text": "© OpenStreetMap contributors, ODbL 1.0",
//     "levels": [10, 18], "bounds": [[west, south, east, north], ...]}, ...]
//
// with bounds in degrees, one per recipe layer that put data into tiles,
// and entries in the order of their texts.
class AttributionList {
public:
    // Data of `text` at levels minLevel to maxLevel over `extent` (world units).
    void add(const std::string& text, int minLevel, int maxLevel, const WorldBox& extent);
    std::string json() const;

private:
    struct Entry {
        int minLevel = 0;
        int maxLevel = 0;
        std::vector<WorldBox> bounds;
    };
    std::map<std::string, Entry> m_entries;
};

}  // namespace tolkmaps::tiler

#endif
