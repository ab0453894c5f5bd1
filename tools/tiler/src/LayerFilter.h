#ifndef TOLKMAPS_TILER_LAYERFILTER_H
#define TOLKMAPS_TILER_LAYERFILTER_H

#include <string>

namespace tolkmaps::tiler {

// Which features of an input one recipe layer reads: a layer of the input
// and an OGR attribute filter.
struct LayerFilter {
    std::string layerName;  // empty: the first layer
    std::string where;      // OGR SQL WHERE, empty for every feature
};

}  // namespace tolkmaps::tiler

#endif
