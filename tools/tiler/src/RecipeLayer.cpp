/*
 * Builds the short layer names used in messages.
 */
#include "RecipeLayer.h"

namespace tolkmaps::tiler {

std::string RecipeLayer::label() const { return label(input, sourceLayer, where); }

// For example, "/data/roads.gpkg", "lines" and "kind='river'" give "roads.gpkg:lines
// [kind='river']"; without a slash the whole input is kept.
std::string RecipeLayer::label(const std::string& input, const std::string& sourceLayer, const std::string& where) {
    const size_t slash = input.rfind('/');
    std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    if (!sourceLayer.empty()) name += ":" + sourceLayer;
    if (!where.empty()) name += " [" + where + "]";
    return name;
}

}  // namespace tolkmaps::tiler
