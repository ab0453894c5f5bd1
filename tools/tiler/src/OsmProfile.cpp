/*
 * Turns a JSON profile into the recipe for one OpenStreetMap extract. The constructor reads the
 * extract's bounds and loads the profile. It points layers naming the placeholder input at the
 * extract's absolute path and narrows each layer's levels with the design tables. It then puts a
 * land layer, which writeLand writes into a private temporary folder, in front of the others, and
 * adds attribution, a region over the bounds and coverage over the span of the fitted levels. The
 * result is kept as text; recipe parses it on each call, and the destructor removes the folder, so
 * the land file exists only while the object lives.
 */
#include "OsmProfile.h"

#include <picojson.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CoastlineLand.h"
#include "DesignCatalog.h"
#include "GeosContext.h"
#include "PbfBounds.h"
#include "RecipeError.h"
#include "SourceError.h"
#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

// The input name that the profile's layers use for the extract.
const char* const kExtractInput = "extract.osm.pbf";
// The same name labels the region's box and is listed in the coverage entry, which ties the two
// together.
const char* const kRegion = "extract";

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw RecipeError(path, 0, "cannot read the OpenStreetMap profile");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolkmaps-osm-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string's own
    // writable buffer must be passed.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the coastline land");
    return pattern;
}

picojson::value number(double value) {
    return picojson::value(value);
}

picojson::array levelPair(int first, int last) {
    return {number(first), number(last)};
}

// The categories a layer gives its features.
std::vector<std::string> categoriesOf(const picojson::object& layer) {
    std::vector<std::string> categories;
    // Both a single "category" and the values of a "categories" object count; that object's keys
    // are ignored.
    auto single = layer.find("category");
    if (single != layer.end() && single->second.is<std::string>())
        categories.push_back(single->second.get<std::string>());
    auto byValue = layer.find("categories");
    if (byValue != layer.end() && byValue->second.is<picojson::object>()) {
        for (const auto& entry : byValue->second.get<picojson::object>())
            if (entry.second.is<std::string>())
                categories.push_back(entry.second.get<std::string>());
    }
    return categories;
}

// Cuts the layer's levels to those at which the design tables draw one of
// its categories; the recipe check refuses a layer whose categories no
// table draws, so such a layer is left as it is.
void fitLevels(picojson::object& layer, const DesignCatalog& designs) {
    // Starting outside the recipe's level range lets any table level replace these; a layer with
    // no categories keeps first above last and is left unchanged.
    int first = Recipe::MAX_LEVEL + 1;
    int last = Recipe::MIN_LEVEL - 1;
    for (const auto& category : categoriesOf(layer)) {
        int low = 0;
        int high = 0;
        // One category without design levels leaves the whole layer as it is, not just that
        // category.
        if (!designs.levels(category, low, high)) return;
        first = std::min(first, low);
        last = std::max(last, high);
    }
    auto levels = layer.find("levels");
    if (first > last || levels == layer.end() || !levels->second.is<picojson::array>()) return;
    auto& pair = levels->second.get<picojson::array>();
    if (pair.size() != 2 || !pair[0].is<double>() || !pair[1].is<double>()) return;
    // The fitted range is the intersection of the table span and the layer's own levels: a layer
    // at 5 to 18 whose categories are drawn at 8 to 14 and 10 to 20 becomes 8 to 18.
    const int low = std::max(first, static_cast<int>(pair[0].get<double>()));
    const int high = std::min(last, static_cast<int>(pair[1].get<double>()));
    // When the two ranges do not meet, the layer keeps its levels unchanged.
    if (low <= high) pair = levelPair(low, high);
}

// The lowest and highest level of the layers.
void levelSpan(const picojson::array& layers, int& first, int& last) {
    // Starting from the opposite ends means that layers without a usable levels pair leave first
    // above last.
    first = Recipe::MAX_LEVEL;
    last = Recipe::MIN_LEVEL;
    for (const auto& layer : layers) {
        const auto& levels = layer.get("levels");
        if (!levels.is<picojson::array>() || levels.get<picojson::array>().size() != 2) continue;
        first = std::min(first, static_cast<int>(levels.get<picojson::array>()[0].get<double>()));
        last = std::max(last, static_cast<int>(levels.get<picojson::array>()[1].get<double>()));
    }
}

std::string designFolder(const picojson::object& profile, const std::string& profilePath) {
    auto designs = profile.find("designs");
    // Without a "designs" string the folder is empty.
    if (designs == profile.end() || !designs->second.is<std::string>()) return "";
    const std::filesystem::path folder(designs->second.get<std::string>());
    // A relative folder is taken from the profile file's own folder, not from the working
    // directory.
    return folder.is_absolute()
               ? folder.string()
               : (std::filesystem::path(profilePath).parent_path() / folder).string();
}

}  // namespace

std::string OsmProfile::shippedProfile() {
    return std::string(TOLKMAPS_TILER_DATA_DIR) + "/recipes/osm.json";
}

OsmProfile::OsmProfile(const std::string& extractPath, const std::string& profilePath)
    : m_profilePath(profilePath), m_folder(makeTemporaryFolder()) {
    try {
        const auto bounds = PbfBounds::read(extractPath);
        if (!bounds)
            throw SourceError(extractPath + ": the extract declares no bounds in its header");
        m_bounds = *bounds;
        picojson::value profile;
        const std::string error = picojson::parse(profile, fileText(profilePath));
        if (!error.empty() || !profile.is<picojson::object>())
            throw RecipeError(profilePath, 0, error.empty() ? "not a JSON object" : error);
        auto& top = profile.get<picojson::object>();
        const std::string extract = std::filesystem::absolute(extractPath).string();
        const DesignCatalog designs = DesignCatalog::read(designFolder(top, profilePath));
        auto& layers = top["layers"].get<picojson::array>();
        for (auto& layer : layers) {
            auto& fields = layer.get<picojson::object>();
            // Only layers naming the placeholder input are redirected; layers with other inputs
            // keep them.
            if (fields["input"].to_str() == kExtractInput)
                fields["input"] = picojson::value(extract);
            fitLevels(fields, designs);
        }
        int first = 0;
        int last = 0;
        // The span is taken after fitting, so the land layer and the coverage both use the
        // narrowed levels.
        levelSpan(layers, first, last);
        picojson::object land = {{"source", picojson::value("osm")},
                                 {"input", picojson::value(writeLand(extractPath))},
                                 {"section", picojson::value("ground")},
                                 {"category", picojson::value("land")},
                                 {"levels", picojson::value(levelPair(first, last))},
                                 {"fill_tiles", picojson::value(true)}};
        // Put first so the land lies under every other layer.
        layers.insert(layers.begin(), picojson::value(land));
        top["attributions"] =
            picojson::value(picojson::object{{"osm", picojson::value(ATTRIBUTION)}});
        top["regions"] = picojson::value(picojson::object{
            {kRegion,
             picojson::value(picojson::array{number(m_bounds.west), number(m_bounds.south),
                                             number(m_bounds.east), number(m_bounds.north)})}});
        top["coverage"] = picojson::value(picojson::array{picojson::value(picojson::object{
            {"levels", picojson::value(levelPair(first, last))},
            {"regions", picojson::value(picojson::array{picojson::value(kRegion)})}})});
        // Pretty-printed with serialize(true).
        m_recipeText = profile.serialize(true);
    } catch (...) {
        std::filesystem::remove_all(m_folder);
        throw;
    }
}

OsmProfile::~OsmProfile() {
    std::error_code ignored;
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::filesystem::remove_all(m_folder, ignored);
}

Recipe OsmProfile::recipe() const {
    return Recipe::parse(m_recipeText, m_profilePath);
}

std::string OsmProfile::writeLand(const std::string& extractPath) const {
    GeosContext geos;
    // Projects the degree bounds into world units to give the box within which coastlines close
    // into land.
    const WorldBox bounds{WorldProjection::x(m_bounds.west), WorldProjection::y(m_bounds.south),
                          WorldProjection::x(m_bounds.east), WorldProjection::y(m_bounds.north)};
    const auto land =
        CoastlineLand::land(geos, CoastlineLand::readCoastlines(extractPath, geos), bounds);
    if (!land)
        throw std::runtime_error("cannot close the coastlines of " + extractPath + ": " +
                                 geos.lastError());
    const std::string path = m_folder + "/land.geojson";
    CoastlineLand::writeGeoJson(geos, land.get(), path);
    return path;
}

}  // namespace tolkmaps::tiler
