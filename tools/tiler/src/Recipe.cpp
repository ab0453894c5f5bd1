/*
 * Turns recipe JSON into a checked Recipe and refuses any fault with the file and line it stands
 * on. parse makes a RecipeReader over the parsed JSON. That reader addresses values by slash paths
 * such as "/layers/0/levels" and offers typed getters that fall back to defaults, check ranges and
 * throw RecipeError through fail. The free functions each read one section through the reader.
 * Their order matters: regions and attributions are read before the layers, coverage and indoor
 * entries that refer to them.
 */
#include "Recipe.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "JsonWithLines.h"
#include "RecipeError.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

std::string folderOf(const std::string& path) {
    // "recipes/demo.json" gives "recipes"; a bare "demo.json" gives ".".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string resolve(const std::string& folder, const std::string& path) {
    // Empty and absolute paths are kept as they are; "recipes" with "land.shp" gives
    // "recipes/land.shp".
    if (path.empty() || path[0] == '/') return path;
    return folder + "/" + path;
}

// Reads the values of one parsed recipe and refuses bad ones with their line.
class RecipeReader {
public:
    RecipeReader(const JsonWithLines& json, const std::string& file) : m_json(json), m_file(file) {}

    [[noreturn]] void fail(const std::string& path, const std::string& reason) const {
        throw RecipeError(m_file, m_json.lineOf(path), reason);
    }

    // The value at `path` (relative to the root), or null when absent.
    const picojson::value* find(const std::string& path) const {
        const picojson::value* value = &m_json.root();
        // The path's leading slash is skipped, and "" names the root. Each step is an object key
        // or, inside an array, a decimal index.
        size_t start = 1;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string step = path.substr(start, end - start);
            if (value->is<picojson::object>()) {
                const auto& object = value->get<picojson::object>();
                auto found = object.find(step);
                if (found == object.end()) return nullptr;
                value = &found->second;
            } else if (value->is<picojson::array>()) {
                const auto& array = value->get<picojson::array>();
                // Only paths built by this code reach this, so the step under an array is always a
                // number.
                const size_t index = std::stoul(step);
                if (index >= array.size()) return nullptr;
                value = &array[index];
            } else {
                return nullptr;
            }
            start = end + 1;
        }
        return value;
    }

    const picojson::object& object(const std::string& path) const {
        const picojson::value* value = find(path);
        if (!value || !value->is<picojson::object>()) fail(path, name(path) + " must be an object");
        return value->get<picojson::object>();
    }

    const picojson::array& array(const std::string& path) const {
        const picojson::value* value = find(path);
        if (!value || !value->is<picojson::array>()) fail(path, name(path) + " must be a list");
        return value->get<picojson::array>();
    }

    void onlyKeys(const std::string& path, const std::set<std::string>& allowed) const {
        for (const auto& member : object(path)) {
            // The path of the unknown key is used, so the error points at its own line.
            if (!allowed.count(member.first)) fail(path + "/" + member.first, "unknown key \"" + member.first + "\"");
        }
    }

    std::string text(const std::string& path, const std::string& fallback, bool required = false) const {
        const picojson::value* value = find(path);
        if (!value) {
            // A missing required key is reported at its parent object, the nearest value that has
            // a line.
            if (required) fail(parentOf(path), "missing \"" + name(path) + "\"");
            return fallback;
        }
        if (!value->is<std::string>()) fail(path, "\"" + name(path) + "\" must be a text");
        return value->get<std::string>();
    }

    double number(const std::string& path, double fallback, double low, double high) const {
        const picojson::value* value = find(path);
        if (!value) return fallback;
        if (!value->is<double>()) fail(path, "\"" + name(path) + "\" must be a number");
        const double number = value->get<double>();
        // Both bounds are inclusive.
        if (number < low || number > high) {
            std::ostringstream reason;
            reason << "\"" << name(path) << "\" must lie between " << low << " and " << high;
            fail(path, reason.str());
        }
        return number;
    }

    int integer(const std::string& path, int fallback, int low, int high) const {
        // The range is checked as a number first, so 2.5 within range fails here as not whole,
        // while 25 fails there as out of range.
        const double value = number(path, fallback, low, high);
        if (value != static_cast<int>(value)) fail(path, "\"" + name(path) + "\" must be a whole number");
        return static_cast<int>(value);
    }

    bool flag(const std::string& path, bool fallback) const {
        const picojson::value* value = find(path);
        if (!value) return fallback;
        if (!value->is<bool>()) fail(path, "\"" + name(path) + "\" must be true or false");
        return value->get<bool>();
    }

    // A [low, high] pair of levels.
    std::pair<int, int> levelRange(const std::string& path, bool required) const {
        if (!find(path)) {
            if (required) fail(parentOf(path), "missing \"" + name(path) + "\"");
            // An absent optional range is returned as the empty range {0, -1}.
            return {0, -1};
        }
        if (array(path).size() != 2) fail(path, "\"" + name(path) + "\" must be [first level, last level]");
        const int low = integer(path + "/0", 0, Recipe::MIN_LEVEL, Recipe::MAX_LEVEL);
        const int high = integer(path + "/1", 0, Recipe::MIN_LEVEL, Recipe::MAX_LEVEL);
        if (low > high) fail(path, "\"" + name(path) + "\": the first level lies above the last");
        return {low, high};
    }

private:
    // name("/layers/0/levels") is "levels", and parentOf gives "/layers/0".
    static std::string name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    static std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

    const JsonWithLines& m_json;
    std::string m_file;
};

std::map<std::string, WorldBox> readRegions(const RecipeReader& reader) {
    std::map<std::string, WorldBox> regions;
    if (!reader.find("/regions")) return regions;
    for (const auto& member : reader.object("/regions")) {
        const std::string path = "/regions/" + member.first;
        // Each region is [west, south, east, north] in degrees.
        if (reader.array(path).size() != 4) reader.fail(path, "a region is [west, south, east, north] in degrees");
        const double west = reader.number(path + "/0", 0, -180, 180);
        const double south = reader.number(path + "/1", 0, -90, 90);
        const double east = reader.number(path + "/2", 0, -180, 180);
        const double north = reader.number(path + "/3", 0, -90, 90);
        // Checked in degrees before projection, so a box across the 180° meridian (west > east) is
        // refused as empty.
        if (west >= east || south >= north) reader.fail(path, "region \"" + member.first + "\" is empty");
        // Regions are stored in WorldProjection coordinates rather than degrees, and layers and
        // coverage use them in that form.
        regions[member.first] = {WorldProjection::x(west), WorldProjection::y(south), WorldProjection::x(east),
                                 WorldProjection::y(north)};
    }
    return regions;
}

int readSection(const RecipeReader& reader, const std::string& path) {
    static const std::map<std::string, int> sections = {{"background", RecipeLayer::BACKGROUND},
                                                        {"ground", RecipeLayer::GROUND},
                                                        {"points", RecipeLayer::POINTS}};
    // Required: a missing section fails at the layer, and an unknown name fails with the three
    // allowed ones.
    const std::string section = reader.text(path, "", true);
    auto found = sections.find(section);
    if (found == sections.end())
        reader.fail(path, "unknown section \"" + section + "\" (background, ground or points)");
    return found->second;
}

void readCategories(const RecipeReader& reader, const std::string& path, RecipeLayer& layer) {
    layer.category = reader.text(path + "/category", "");
    layer.categoryField = reader.text(path + "/category_field", "");
    // A layer either has one fixed category, or maps values of category_field to categories.
    // category_field with no categories and no category is refused below.
    if (reader.find(path + "/categories")) {
        if (layer.categoryField.empty()) reader.fail(path + "/categories", "\"categories\" needs \"category_field\"");
        for (const auto& member : reader.object(path + "/categories"))
            layer.categoryValues[member.first] = reader.text(path + "/categories/" + member.first, "");
    }
    if (layer.category.empty() && layer.categoryValues.empty())
        reader.fail(path, "a layer needs \"category\" or \"category_field\" with \"categories\"");
}

void readLabels(const RecipeReader& reader, const std::string& path, const std::vector<std::string>& languages,
                RecipeLayer& layer) {
    std::map<std::string, std::string> byLanguage;
    if (reader.find(path + "/labels")) {
        for (const auto& member : reader.object(path + "/labels")) {
            bool known = false;
            // Only languages listed in "languages" may take a label field.
            for (const auto& language : languages) known = known || language == member.first;
            if (!known) reader.fail(path + "/labels/" + member.first, "language \"" + member.first + "\" is not in \"languages\"");
            byLanguage[member.first] = reader.text(path + "/labels/" + member.first, "");
        }
    }
    // One pair per recipe language, in the recipe's order. A language without a label gets an
    // empty field name: languages ["jpn", "eng"] with labels {"jpn": "name"} give [("jpn",
    // "name"), ("eng", "")].
    for (const auto& language : languages) layer.labels.emplace_back(language, byLanguage[language]);
}

std::vector<WorldBox> readLayerRegions(const RecipeReader& reader, const std::string& path,
                                       const std::map<std::string, WorldBox>& regions) {
    std::vector<WorldBox> boxes;
    // An absent list gives no boxes. For coverage, that means the whole world.
    if (!reader.find(path)) return boxes;
    const auto& names = reader.array(path);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = reader.text(path + "/" + std::to_string(i), "");
        auto found = regions.find(name);
        if (found == regions.end()) reader.fail(path + "/" + std::to_string(i), "unknown region \"" + name + "\"");
        // Boxes keep the list's order; a name given twice yields its box twice.
        boxes.push_back(found->second);
    }
    return boxes;
}

// The keys that layers and indoor inputs share: the source (which needs an
// attribution), the input, its layer and the filter.
template <typename Input>
void readInputKeys(const RecipeReader& reader, const std::string& path, const Recipe& recipe,
                   const std::string& inputDirectory, Input& input) {
    input.source = reader.text(path + "/source", "", true);
    // Needs attributions already read: each source a layer or indoor input names must have
    // attribution text.
    if (!recipe.attributions.count(input.source))
        reader.fail(path + "/source", "source \"" + input.source + "\" has no text in \"attributions\"");
    // Relative inputs resolve against the input folder, not the recipe's folder.
    input.input = resolve(inputDirectory, reader.text(path + "/input", "", true));
    input.sourceLayer = reader.text(path + "/layer", "");
    input.where = reader.text(path + "/where", "");
}

RecipeLayer readLayer(const RecipeReader& reader, const std::string& path, const Recipe& recipe,
                      const std::string& inputDirectory, const std::map<std::string, WorldBox>& regions,
                      int line) {
    // Keys are checked first, so a misspelt key is reported before any error it causes elsewhere.
    reader.onlyKeys(path, {"source", "input", "layer", "where", "category", "category_field", "categories", "section",
                           "levels", "labels", "fallback_text", "rank", "rank_level_offset", "angle",
                           "text_position", "vertical", "simplify", "regions", "fill_tiles"});
    RecipeLayer layer;
    layer.line = line;
    readInputKeys(reader, path, recipe, inputDirectory, layer);
    readCategories(reader, path, layer);
    layer.section = readSection(reader, path + "/section");
    const auto levels = reader.levelRange(path + "/levels", true);
    layer.minLevel = levels.first;
    layer.maxLevel = levels.second;
    readLabels(reader, path, recipe.languages, layer);
    layer.fallbackText = reader.text(path + "/fallback_text", "");
    layer.rank = reader.text(path + "/rank", "");
    layer.rankLevelOffset = reader.integer(path + "/rank_level_offset", 0, -Recipe::MAX_LEVEL, Recipe::MAX_LEVEL);
    layer.angle = reader.text(path + "/angle", "");
    layer.textPosition = reader.integer(path + "/text_position", 0, 0, 255);
    layer.vertical = reader.flag(path + "/vertical", false);
    layer.simplify = reader.number(path + "/simplify", 0.5, 0, 64);
    layer.regions = readLayerRegions(reader, path + "/regions", regions);
    layer.fillTiles = reader.flag(path + "/fill_tiles", false);
    // Cross-checks follow the single values. fill_tiles only adds to tiles other layers make, so
    // it takes neither points nor regions.
    if (layer.fillTiles && layer.section == RecipeLayer::POINTS)
        reader.fail(path + "/fill_tiles", "\"fill_tiles\" is for areas and lines, not for a layer of section \"points\"");
    if (layer.fillTiles && !layer.regions.empty())
        reader.fail(path + "/fill_tiles", "a layer that fills tiles takes no \"regions\": it goes where the tiles are");
    // fallback_text and angle are point label settings. Labels per language alone do not count
    // here.
    const bool labelled = !layer.fallbackText.empty() || !layer.angle.empty();
    if (labelled && layer.section != RecipeLayer::POINTS)
        reader.fail(path, "label settings belong to a layer of section \"points\"");
    return layer;
}

std::map<std::string, std::string> readAttributions(const RecipeReader& reader) {
    std::map<std::string, std::string> attributions;
    if (!reader.find("/attributions")) return attributions;
    for (const auto& member : reader.object("/attributions")) {
        const std::string path = "/attributions/" + member.first;
        const std::string text = reader.text(path, "");
        // Text that is empty or only spaces and tabs is refused.
        if (text.find_first_not_of(" \t") == std::string::npos)
            reader.fail(path, "source \"" + member.first + "\" needs the attribution text its licence asks for");
        attributions[member.first] = text;
    }
    return attributions;
}

std::vector<Recipe::Coverage> readCoverage(const RecipeReader& reader, const std::map<std::string, WorldBox>& regions) {
    std::vector<Recipe::Coverage> coverage;
    if (!reader.find("/coverage")) return coverage;
    const size_t count = reader.array("/coverage").size();
    for (size_t i = 0; i < count; ++i) {
        const std::string path = "/coverage/" + std::to_string(i);
        reader.onlyKeys(path, {"levels", "regions"});
        // Each coverage entry must give its levels; regions are optional.
        const auto levels = reader.levelRange(path + "/levels", true);
        coverage.push_back({levels.first, levels.second, readLayerRegions(reader, path + "/regions", regions)});
    }
    return coverage;
}

std::vector<IndoorInput> readIndoor(const RecipeReader& reader, const JsonWithLines& json, const Recipe& recipe,
                                    const std::string& inputDirectory) {
    std::vector<IndoorInput> inputs;
    if (!reader.find("/indoor")) return inputs;
    const size_t count = reader.array("/indoor").size();
    for (size_t i = 0; i < count; ++i) {
        const std::string path = "/indoor/" + std::to_string(i);
        reader.onlyKeys(path, {"source", "input", "layer", "where"});
        IndoorInput input;
        // The entry's own line is kept for messages about it later.
        input.line = json.lineOf(path);
        readInputKeys(reader, path, recipe, inputDirectory, input);
        inputs.push_back(std::move(input));
    }
    return inputs;
}

}  // namespace

Recipe Recipe::load(const std::string& path, const std::string& inputDirectory) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw RecipeError(path, 0, "cannot read the recipe");
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path, inputDirectory);
}

Recipe Recipe::parse(const std::string& text, const std::string& path, const std::string& inputDirectory) {
    JsonWithLines json;
    std::string error;
    if (!json.parse(text, error)) throw RecipeError(path, 0, "not JSON: " + error);
    RecipeReader reader(json, path);
    // Refuses a root that is not an object before any key is read.
    reader.object("");
    reader.onlyKeys("", {"service_id", "versions", "languages", "background_levels", "designs", "icons", "regions",
                         "attributions", "layers", "coverage", "indoor"});
    Recipe recipe;
    recipe.path = path;
    const std::string folder = folderOf(path);
    recipe.serviceId = reader.text("/service_id", "", true);
    // The key must be present and non-empty: "service_id": "" fails here.
    if (recipe.serviceId.empty()) reader.fail("/service_id", "\"service_id\" must not be empty");
    if (reader.find("/versions")) {
        reader.onlyKeys("/versions", {"global", "local"});
        recipe.globalVersion = reader.text("/versions/global", "");
        recipe.localVersion = reader.text("/versions/local", "");
    }
    // "languages" is required; when it is absent, array() fails with "languages must be a list".
    const auto& languages = reader.array("/languages");
    recipe.languagesLine = json.lineOf("/languages");
    for (size_t i = 0; i < languages.size(); ++i)
        recipe.languages.push_back(reader.text("/languages/" + std::to_string(i), ""));
    const auto background = reader.levelRange("/background_levels", false);
    // An absent range comes back as {0, -1}, and a present one starts at MIN_LEVEL (1) or above.
    // So this keeps the defaults 2 to 5 exactly when the key is absent.
    if (background.first > 0) {
        recipe.backgroundMinLevel = background.first;
        recipe.backgroundMaxLevel = background.second;
    }
    recipe.designDirectory = resolve(folder, reader.text("/designs", "", true));
    // Icons are optional: an absent key gives "", which resolve keeps empty.
    recipe.iconDirectory = resolve(folder, reader.text("/icons", ""));
    const auto regions = readRegions(reader);
    recipe.attributions = readAttributions(reader);
    // Input paths use inputDirectory when given, and otherwise the recipe's folder.
    const std::string inputs = inputDirectory.empty() ? folder : inputDirectory;
    const auto& layers = reader.array("/layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string layerPath = "/layers/" + std::to_string(i);
        // Each layer is read in list order with its own line, so an error stops at the first bad
        // layer.
        recipe.layers.push_back(readLayer(reader, layerPath, recipe, inputs, regions, json.lineOf(layerPath)));
    }
    if (recipe.layers.empty()) reader.fail("/layers", "the recipe has no layers");
    recipe.coverage = readCoverage(reader, regions);
    // Indoor inputs share readInputKeys with layers, so they need attributions for their sources
    // too.
    recipe.indoor = readIndoor(reader, json, recipe, inputs);
    return recipe;
}

}  // namespace tolkmaps::tiler
