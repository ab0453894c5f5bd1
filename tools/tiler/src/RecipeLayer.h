#ifndef TOLKMAPS_TILER_RECIPELAYER_H
#define TOLKMAPS_TILER_RECIPELAYER_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WorldBox.h"

namespace tolkmaps::tiler {

// One input layer of a recipe: where its features come from, which of them
// are taken, and how they become map data (design category, tile section,
// levels, label texts and priority).
struct RecipeLayer {
    // Tile sections that features go to; the numbers are the sections' places.
    enum Section { BACKGROUND = 1, GROUND = 2, POINTS = 3 };

    int line = 0;               // where the layer starts in the recipe
    std::string input;          // OGR source, resolved path
    std::string source;         // the recipe's name of the data source, for its attribution
    std::string sourceLayer;    // layer name inside the source; empty: the first
    std::string where;          // OGR attribute filter (SQL WHERE), may be empty
    std::string category;       // design category ("dcn"); the fallback when categoryField is set
    std::string categoryField;  // attribute whose value picks the category
    std::map<std::string, std::string> categoryValues;  // attribute value -> category
    int section = GROUND;
    int minLevel = 0;
    int maxLevel = 0;
    // Label text attribute per language, in the recipe's language order;
    // an empty attribute means no text in that language.
    std::vector<std::pair<std::string, std::string>> labels;
    std::string fallbackText;   // attribute for "sat", used when no language has a text
    std::string rank;           // attribute: smaller ranks are more important
    int rankLevelOffset = 0;    // with a rank: a feature starts at level rank + offset
    std::string angle;          // attribute: label angle in degrees ("agl")
    int textPosition = 0;       // "adp"
    bool vertical = false;      // "vtc"
    double simplify = 0.5;      // simplification tolerance in pixels of a 256-pixel tile
    std::vector<WorldBox> regions;  // when not empty, tiles are made only over these
    // Areas and lines that go only into the tiles that the other layers and
    // the coverage make, never into tiles of their own: land and water under
    // whatever detail exists, wherever it exists. The tiler sets such a
    // layer's regions to the squares that hold those tiles.
    bool fillTiles = false;

    // A short name for messages: the input's file name and the layer.
    std::string label() const;
    // The same for any input, layer and filter.
    static std::string label(const std::string& input, const std::string& sourceLayer, const std::string& where);
};

}  // namespace tolkmaps::tiler

#endif
