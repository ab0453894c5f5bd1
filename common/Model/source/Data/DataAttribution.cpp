/*
 * Parses the service's attribution list into Source values and answers which texts apply to a
 * view. fromJson parses the whole text once, then passes each array entry through readSource,
 * which checks the text, then the levels, then the bounds, and reports the first check that fails.
 * Refused entries are logged and skipped, and the rest keep their list order. textsIn keeps a
 * source only when covers finds both an overlapping level range and at least one box meeting the
 * view, and it lists each text once.
 */
#include "DataAttribution.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "JsonParse.h"
#include "Log.h"

namespace qiv {

namespace {

// Beyond any level a quad key reaches; keeps the conversion to int defined.
constexpr double kLevelLimit = 255;

// Strings, booleans, null, objects, arrays and non-finite numbers all give nothing, so callers
// need only one check per value.
std::optional<double> finiteNumber(const picojson::value& value) {
    if (!value.is<double>() || !std::isfinite(value.get<double>())) return std::nullopt;
    return value.get<double>();
}

// [min, max]: two whole numbers from low to high.
bool readLevels(const picojson::value& levels, DataAttribution::Source* source) {
    if (!levels.is<picojson::array>() || levels.get<picojson::array>().size() != 2) return false;
    const std::optional<double> low = finiteNumber(levels.get(0));
    const std::optional<double> high = finiteNumber(levels.get(1));
    // A whole number is one equal to its own truncation: 3.0 passes, while 2.5 truncates to 2 and
    // is refused. Equal ends such as [5, 5] are kept.
    if (!low || !high || *low != std::trunc(*low) || *high != std::trunc(*high) || *low > *high) return false;
    // Bounding both ends before the cast keeps the conversion to int defined; [0, 300] is refused.
    if (*low < 0 || *high > kLevelLimit) return false;
    source->minLevel = static_cast<int>(*low);
    source->maxLevel = static_cast<int>(*high);
    return true;
}

// [west, south, east, north]: four finite numbers, south-west to north-east.
std::optional<BoundingBox> readBox(const picojson::value& box) {
    if (!box.is<picojson::array>() || box.get<picojson::array>().size() != 4) return std::nullopt;
    double sides[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> side = finiteNumber(box.get(i));
        if (!side) return std::nullopt;
        sides[i] = *side;
    }
    // The order is west, south, east, north, so a box whose west exceeds its east (one that
    // crosses the antimeridian) is refused.
    if (sides[0] > sides[2] || sides[1] > sides[3]) return std::nullopt;
    // LatLng takes latitude first, so the south-west corner is (sides[1], sides[0]).
    return BoundingBox(LatLng(sides[1], sides[0]), LatLng(sides[3], sides[2]));
}

// An empty array is accepted; such a source is kept but never shown, because covers finds no box
// to intersect.
bool readBounds(const picojson::value& bounds, DataAttribution::Source* source) {
    if (!bounds.is<picojson::array>()) return false;
    for (const picojson::value& box : bounds.get<picojson::array>()) {
        const std::optional<BoundingBox> read = readBox(box);
        // One bad box refuses the whole entry; boxes pushed before it are dropped along with the
        // discarded source.
        if (!read) return false;
        source->bounds.push_back(*read);
    }
    return true;
}

// One entry of the list, or the reason it is refused.
std::optional<DataAttribution::Source> readSource(const picojson::value& entry, std::string* reason) {
    DataAttribution::Source source;
    // Only the first failing check sets the reason. A source that fails after readLevels has
    // already been filled in part, but it is never returned.
    if (!entry.is<picojson::object>()) {
        *reason = "is no object";
    } else if (!entry.get("text").is<std::string>() || entry.get("text").get<std::string>().empty()) {
        *reason = "has no text";
    } else if (!readLevels(entry.get("levels"), &source)) {
        *reason = "has no levels [min, max]";
    } else if (!readBounds(entry.get("bounds"), &source)) {
        *reason = "has no bounds [[west, south, east, north], ...]";
    } else {
        // The text is copied only after levels and bounds have both passed.
        source.text = entry.get("text").get<std::string>();
        return source;
    }
    return std::nullopt;
}

// Closed intervals on both axes, so shared edges count: a box ending at longitude 10 meets a view
// that starts at 10.
bool intersects(const BoundingBox& a, const BoundingBox& b) {
    return a.southWest.longitude <= b.northEast.longitude && b.southWest.longitude <= a.northEast.longitude &&
           a.southWest.latitude <= b.northEast.latitude && b.southWest.latitude <= a.northEast.latitude;
}

}  // namespace

DataAttribution DataAttribution::fromJson(const std::string& json) {
    picojson::value root;
    const std::string error = parseJson(root, json);
    // A parse error and well-formed JSON that is not an array both give an empty list. The log
    // shows the parser's message, or else the first 80 characters of the input.
    if (!error.empty() || !root.is<picojson::array>()) {
        K7D_LOG_WARNING("attribution list refused, it is no JSON array:", error.empty() ? json.substr(0, 80) : error);
        return DataAttribution();
    }
    std::vector<Source> sources;
    const picojson::array& entries = root.get<picojson::array>();
    for (size_t index = 0; index < entries.size(); ++index) {
        std::string reason;
        std::optional<Source> source = readSource(entries[index], &reason);
        if (source) {
            sources.push_back(std::move(*source));
        } else {
            // The index identifies the refused entry within the service's list.
            K7D_LOG_WARNING("attribution entry left out, index", index, reason);
        }
    }
    return DataAttribution(std::move(sources));
}

// The linear search keeps each text at its first position, so two sources sharing a text yield it
// once.
std::vector<std::string> DataAttribution::textsIn(int minLevel, int maxLevel, const BoundingBox& view) const {
    std::vector<std::string> texts;
    for (const Source& source : m_sources) {
        if (!covers(source, minLevel, maxLevel, view)) continue;
        if (std::find(texts.begin(), texts.end(), source.text) == texts.end()) texts.push_back(source.text);
    }
    return texts;
}

bool DataAttribution::covers(const Source& source, int minLevel, int maxLevel, const BoundingBox& view) {
    // Inclusive overlap: a source for levels [3, 8] matches a request for [8, 12].
    if (source.maxLevel < minLevel || maxLevel < source.minLevel) return false;
    return std::any_of(source.bounds.begin(), source.bounds.end(),
                       [&view](const BoundingBox& box) { return intersects(box, view); });
}

}  // namespace qiv
