/*
 * Validates a recipe before any tiling starts. check reads the design catalog from the recipe's
 * design directory and tests each label language and each category a layer can pick. It then opens
 * each plain input once and tests the filters of the layers that read it. Every fault ends the run
 * with a RecipeError that carries the recipe path and a line. Designs are checked first, so their
 * faults are reported without opening any input.
 */
#include "RecipeCheck.h"

#include <set>

#include "OsmTagColumns.h"
#include "RecipeError.h"
#include "SourceLayer.h"
#include "VectorTileSet.h"

namespace tolkmaps::tiler {

namespace {

// Names come out in the set's sorted order with ", " between them, so messages repeat from run to
// run: {"b", "a"} gives "a, b".
std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Because it is noreturn, callers carry on as if the check passed; the message points at the line
// where the layer starts.
[[noreturn]] void refuse(const Recipe& recipe, const RecipeLayer& layer, const std::string& reason) {
    throw RecipeError(recipe.path, layer.line, "layer " + layer.label() + ": " + reason);
}

void checkCategory(const Recipe& recipe, const RecipeLayer& layer, const std::string& category,
                   const DesignCatalog& catalog) {
    const bool points = layer.section == RecipeLayer::POINTS;
    if (points ? catalog.draws(category, DesignCatalog::POINT)
               : catalog.draws(category, DesignCatalog::AREA) || catalog.draws(category, DesignCatalog::LINE))
        return;
    std::string reason = "no design table draws category \"" + category + "\"";
    // A category drawn only as the other kind gets that hint; an unknown one gets the catalog's
    // nearest name when there is one.
    if (catalog.knows(category)) {
        reason += points ? " as a point (the tables draw it as an area or a line)"
                         : " as an area or a line (the tables draw it as a point)";
    } else if (!catalog.nearest(category).empty()) {
        reason += "; did you mean \"" + catalog.nearest(category) + "\"?";
    }
    refuse(recipe, layer, reason);
}

// The label language that no table has: at the first layer whose labels
// use it, else at the language list.
void checkLanguage(const Recipe& recipe, const std::string& language, const DesignCatalog& catalog) {
    if (catalog.hasLanguage(language)) return;
    const std::string reason = "label language \"" + language + "\" is in no design table (they have " +
                               joined(catalog.languages()) + "), so its texts would never be drawn";
    // Only a non-empty attribute counts, since an empty one means no text in that language.
    for (const auto& layer : recipe.layers) {
        for (const auto& label : layer.labels) {
            if (label.first == language && !label.second.empty()) refuse(recipe, layer, reason);
        }
    }
    // No layer labels in the language, so the fault goes on the language list's line.
    throw RecipeError(recipe.path, recipe.languagesLine, reason);
}

void checkFilter(const Recipe& recipe, const RecipeLayer& layer, OGRLayer& source) {
    OGRFeatureDefn* columns = source.GetLayerDefn();
    // On the first column the input lacks, every field name of the source layer is listed, sorted.
    for (const auto& name : OsmTagColumns::columnsIn(layer.where)) {
        if (columns->GetFieldIndex(name.c_str()) >= 0) continue;
        std::set<std::string> known;
        for (int i = 0; i < columns->GetFieldCount(); ++i) known.insert(columns->GetFieldDefn(i)->GetNameRef());
        refuse(recipe, layer, "the filter names \"" + name + "\", which is no column of its input (columns: " +
                                  joined(known) + ")");
    }
    OGRFeatureQuery query;
    // Resetting first makes the message below come from this compile; compiling also catches
    // syntax faults that the column test misses.
    CPLErrorReset();
    if (query.Compile(&source, layer.where.c_str()) != OGRERR_NONE)
        refuse(recipe, layer, "bad filter: " + std::string(CPLGetLastErrorMsg()));
}

}  // namespace

void RecipeCheck::check(const Recipe& recipe) {
    checkDesigns(recipe, DesignCatalog::read(recipe.designDirectory));
    checkFilters(recipe);
}

void RecipeCheck::checkDesigns(const Recipe& recipe, const DesignCatalog& catalog) {
    for (const auto& language : recipe.languages) checkLanguage(recipe, language, catalog);
    for (const auto& layer : recipe.layers) {
        if (!layer.category.empty()) checkCategory(recipe, layer, layer.category, catalog);
        for (const auto& value : layer.categoryValues) checkCategory(recipe, layer, value.second, catalog);
    }
}

// Each input opened once, as the tiler will open it, with the layers that
// read it.
void RecipeCheck::checkFilters(const Recipe& recipe) {
    std::set<std::string> checked;
    for (const auto& first : recipe.layers) {
        // Vector tile patterns are skipped, and an input named by several layers is opened only
        // for the first of them.
        if (VectorTileSet::isPattern(first.input) || !checked.insert(first.input).second) continue;
        std::vector<const RecipeLayer*> layers;
        std::vector<LayerFilter> uses;
        for (const auto& layer : recipe.layers) {
            if (layer.input != first.input) continue;
            layers.push_back(&layer);
            uses.push_back({layer.sourceLayer, layer.where});
        }
        const OsmTagColumns tags(first.input, uses);
        GDALDatasetUniquePtr dataset = SourceLayer::openDataset(first.input, tags.openOptions());
        for (const RecipeLayer* layer : layers) {
            if (layer->where.empty()) continue;
            OGRLayer* source = layer->sourceLayer.empty() ? dataset->GetLayer(0)
                                                          : dataset->GetLayerByName(layer->sourceLayer.c_str());
            if (!source) refuse(recipe, *layer, "its input has no layer \"" + layer->sourceLayer + "\"");
            checkFilter(recipe, *layer, *source);
        }
    }
}

}  // namespace tolkmaps::tiler
