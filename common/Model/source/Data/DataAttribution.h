#ifndef TOLKMAPS_MODEL_DATAATTRIBUTION_H
#define TOLKMAPS_MODEL_DATAATTRIBUTION_H

#include <string>
#include <utility>
#include <vector>

#include "CoordTypes.h"

namespace qiv {

/// The attributions that the map data's licences ask a map to show, each with
/// the levels and places its source's data covers, so that a map shows the
/// attribution of what is in view. Read from the service's JSON list
///
///   [{"text": "...", "levels": [min, max], "bounds": [[west, south, east, north], ...]}, ...]
///
/// (degrees). An immutable value; any thread may read it.
class DataAttribution {
public:
    /// One source of the map data.
    struct Source {
        /// The text to show, as the licence words it.
        std::string text;
        ///@{
        /// The levels its data is drawn at, minLevel <= maxLevel.
        int minLevel = 0;
        int maxLevel = 0;
        ///@}
        /// Where the source's data lies, in degrees.
        std::vector<BoundingBox> bounds;

        /// All fields equal.
        bool operator==(const Source& other) const {
            return text == other.text && minLevel == other.minLevel && maxLevel == other.maxLevel &&
                   bounds == other.bounds;
        }
    };

    DataAttribution() = default;
    /// The sources as given, in that order.
    explicit DataAttribution(std::vector<Source> sources) : m_sources(std::move(sources)) {}

    /// Reads the service's list. Anything but a JSON array gives an empty list;
    /// an entry without a text, with levels that are not two whole numbers
    /// from low to high, or with a box that is not four finite numbers from
    /// south-west to north-east is left out. Each refusal is logged with its
    /// reason.
    static DataAttribution fromJson(const std::string& json);

    /// Every source, in the service's order.
    const std::vector<Source>& sources() const { return m_sources; }
    /// The texts of the sources with data on a level from minLevel to maxLevel
    /// inside `view` (degrees, edges included), each text once, in the
    /// service's order.
    std::vector<std::string> textsIn(int minLevel, int maxLevel, const BoundingBox& view) const;

    /// The same sources in the same order.
    bool operator==(const DataAttribution& other) const { return m_sources == other.m_sources; }

private:
    static bool covers(const Source& source, int minLevel, int maxLevel, const BoundingBox& view);

    std::vector<Source> m_sources;
};

}  // namespace qiv

#endif
