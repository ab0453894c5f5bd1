/*
 * Gathers one entry per attribution text, merging the level ranges and the distinct extents of
 * every layer that carries that text, and serialises the entries as a JSON array in text order.
 * Extents are held in world units and turned into degrees only when the JSON is written.
 */
#include "AttributionList.h"

#include <algorithm>
#include <cmath>

#include <picojson.h>

#include "WorldProjection.h"

namespace tolkmaps::tiler {

namespace {

// Degrees to 1e-5, about a metre: enough to tell what is in view.
double rounded(double degrees) { return std::round(degrees * 1e5) / 1e5; }

// World-unit box to [west, south, east, north] in degrees, the order the JSON lists.
picojson::value degreesOf(const WorldBox& box) {
    return picojson::value(picojson::array{
        picojson::value(rounded(WorldProjection::longitude(box.west))),
        picojson::value(rounded(WorldProjection::latitude(box.south))),
        picojson::value(rounded(WorldProjection::longitude(box.east))),
        picojson::value(rounded(WorldProjection::latitude(box.north)))});
}

}  // namespace

void AttributionList::add(const std::string& text, int minLevel, int maxLevel, const WorldBox& extent) {
    auto found = m_entries.find(text);
    if (found == m_entries.end()) {
        m_entries[text] = Entry{minLevel, maxLevel, {extent}};
        return;
    }
    Entry& entry = found->second;
    // The range widens to span both ranges: 10–14 followed by 8–12 gives 8–14, even when the two
    // ranges do not overlap.
    entry.minLevel = std::min(entry.minLevel, minLevel);
    entry.maxLevel = std::max(entry.maxLevel, maxLevel);
    // Extents are compared exactly, so one box added twice is kept once.
    if (std::find(entry.bounds.begin(), entry.bounds.end(), extent) == entry.bounds.end()) entry.bounds.push_back(extent);
}

std::string AttributionList::json() const {
    picojson::array list;
    for (const auto& entry : m_entries) {
        picojson::object item;
        item["text"] = picojson::value(entry.first);
        // The levels go in as doubles because picojson numbers are doubles.
        item["levels"] = picojson::value(picojson::array{picojson::value(double(entry.second.minLevel)),
                                                         picojson::value(double(entry.second.maxLevel))});
        picojson::array bounds;
        for (const auto& box : entry.second.bounds) bounds.push_back(degreesOf(box));
        item["bounds"] = picojson::value(bounds);
        list.push_back(picojson::value(item));
    }
    return picojson::value(list).serialize();
}

}  // namespace tolkmaps::tiler
