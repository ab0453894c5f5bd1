#ifndef TOLKMAPS_TILER_RECIPECHECK_H
#define TOLKMAPS_TILER_RECIPECHECK_H

#include "DesignCatalog.h"
#include "Recipe.h"

namespace tolkmaps::tiler {

// Checks a recipe against the design tables it names and the inputs it
// reads, before any work, so that a recipe whose data would never be drawn
// is refused instead of written: a category that no table draws (for the
// kind of data the layer's section holds), a label language that no table
// has, and a filter that names a column its input lacks (OpenStreetMap
// tags that filters name become columns, see OsmTagColumns; vector tile
// sets, whose tiles differ in columns, check their filters as they read).
class RecipeCheck {
public:
    // Throws RecipeError naming the layer at fault and its line,
    // SourceError when an input cannot be opened, std::runtime_error when
    // the design tables cannot be read.
    static void check(const Recipe& recipe);

    static void checkDesigns(const Recipe& recipe, const DesignCatalog& catalog);
    static void checkFilters(const Recipe& recipe);
};

}  // namespace tolkmaps::tiler

#endif
