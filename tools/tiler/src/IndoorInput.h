#ifndef TOLKMAPS_TILER_INDOORINPUT_H
#define TOLKMAPS_TILER_INDOORINPUT_H

#include <string>

namespace tolkmaps::tiler {

// One input of a recipe's indoor section: the features of one OGR layer
// (or vector tile set) among which the tiler finds buildings with floors,
// rooms and corridors on their levels and named places inside buildings.
struct IndoorInput {
    int line = 0;             // where the input stands in the recipe
    std::string source;       // the recipe's name of the data source, for its attribution
    std::string input;        // OGR source, resolved path
    std::string sourceLayer;  // layer name inside the source; empty: the first
    std::string where;        // OGR attribute filter (SQL WHERE), may be empty
};

}  // namespace tolkmaps::tiler

#endif
