/*
 * Tests DataAttribution, which reads a JSON array of sources, each with a text, an inclusive level
 * range and boxes given as west, south, east, north. textsIn then names the texts whose levels and
 * boxes meet a view. Malformed input either empties the whole list or drops one entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataAttribution.h"

using qiv::BoundingBox;
using qiv::DataAttribution;
using qiv::LatLng;

namespace {

// The first and fourth entries share a text but cover other places and levels, so textsIn can be
// checked to list a text only once.
const std::string kList = R"([
  {"text": "Street data", "levels": [10, 18], "bounds": [[-56.34, -34.94, -55.98, -34.81], [71.27, 51.06, 71.64, 51.29]]},
  {"text": "World data", "levels": [1, 18], "bounds": [[-180, -85, 180, 85]]},
  {"text": "Sample data", "levels": [10, 18], "bounds": [[-3.94, 51.18, -3.86, 51.24]]},
  {"text": "Street data", "levels": [8, 9], "bounds": [[8.27, 48.93, 8.55, 49.10]]}
])";

// BoundingBox takes its south-west corner and then its north-east corner, each as latitude then
// longitude.
BoundingBox box(double west, double south, double east, double north) {
    return BoundingBox(LatLng(south, west), LatLng(north, east));
}

TEST(DataAttributionTest, ReadsEverySourceWithItsLevelsAndBoundsInListOrder) {
    const DataAttribution attribution = DataAttribution::fromJson(kList);
    // All four entries come back in list order; nothing is merged by text.
    ASSERT_EQ(attribution.sources().size(), 4u);
    const DataAttribution::Source& first = attribution.sources()[0];
    EXPECT_EQ(first.text, "Street data");
    EXPECT_EQ(first.minLevel, 10);
    EXPECT_EQ(first.maxLevel, 18);
    EXPECT_EQ(first.bounds, (std::vector<BoundingBox>{box(-56.34, -34.94, -55.98, -34.81),
                                                       box(71.27, 51.06, 71.64, 51.29)}));
    EXPECT_EQ(attribution.sources()[1].text, "World data");
    EXPECT_EQ(attribution.sources()[3].minLevel, 8);
}

TEST(DataAttributionTest, TextsInAViewAreThoseWithDataThereOnItsLevelsEachOnce) {
    const DataAttribution attribution = DataAttribution::fromJson(kList);
    struct Case {
        const char* name;
        int minLevel;
        int maxLevel;
        BoundingBox view;
        std::vector<std::string> texts;
    };
    // Results follow the order in which texts first appear in the list. Level ranges meet
    // inclusively: 8..10 reaches the street source that starts at 10, while level 5 lies below it
    // even though the view overlaps its box. A view that only shares an edge with a box still
    // counts: its west of -3.86 meets the sample box's east of -3.86. A west of -3.859 misses the
    // box.
    const std::vector<Case> cases{
        {"city at 15", 15, 15, box(-56.21, -34.91, -56.19, -34.90), {"Street data", "World data"}},
        {"city at 5: only the world data", 5, 5, box(-60, -40, -50, -30), {"World data"}},
        {"far tiles of a tilted view reach level 10", 8, 10, box(-56.21, -34.91, -56.19, -34.90),
         {"Street data", "World data"}},
        {"second box of a source", 16, 16, box(71.40, 51.10, 71.45, 51.15), {"Street data", "World data"}},
        {"text repeated for another region is given once", 8, 18, box(-180, -85, 180, 85),
         {"Street data", "World data", "Sample data"}},
        {"touching the edge of a box counts", 12, 12, box(-3.86, 51.24, -3.80, 51.30),
         {"World data", "Sample data"}},
        {"just beside a box", 12, 12, box(-3.859, 51.241, -3.80, 51.30), {"World data"}},
        {"beyond every level", 19, 21, box(-180, -85, 180, 85), {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(attribution.textsIn(test.minLevel, test.maxLevel, test.view), test.texts) << test.name;
    }
}

TEST(DataAttributionTest, BadListsGiveNothingAndBadEntriesAreLeftOut) {
    const std::string good = R"({"text": "Kept", "levels": [0, 20], "bounds": [[0, 0, 1, 1]]})";
    struct Case {
        const char* name;
        std::string json;
        size_t kept;
    };
    // An unreadable list, a root that is not an array, or a number too large for a double loses
    // every entry, even the good one. Any other faulty entry is dropped on its own: levels must be
    // two whole numbers in order, and a box must hold four numbers with south not above north.
    const std::vector<Case> cases{
        {"no JSON", "<html>not found</html>", 0},
        {"an object", R"({"text": "Kept"})", 0},
        {"cut short", good.substr(0, 20), 0},
        {"empty text", "", 0},
        {"empty list", "[]", 0},
        {"a number beyond double's range", "[1e999, " + good + "]", 0},
        {"only good", "[" + good + "]", 1},
        {"entry no object", "[7, " + good + "]", 1},
        {"text missing", R"([{"levels": [0, 20], "bounds": []}, )" + good + "]", 1},
        {"text empty", R"([{"text": "", "levels": [0, 20], "bounds": []}, )" + good + "]", 1},
        {"levels reversed", R"([{"text": "A", "levels": [20, 0], "bounds": []}, )" + good + "]", 1},
        {"level not whole", R"([{"text": "A", "levels": [0.5, 20], "bounds": []}, )" + good + "]", 1},
        {"level beyond any key", R"([{"text": "A", "levels": [0, 1e300], "bounds": []}, )" + good + "]", 1},
        {"three levels", R"([{"text": "A", "levels": [0, 1, 2], "bounds": []}, )" + good + "]", 1},
        {"bounds missing", R"([{"text": "A", "levels": [0, 20]}, )" + good + "]", 1},
        {"box of three", R"([{"text": "A", "levels": [0, 20], "bounds": [[0, 0, 1]]}, )" + good + "]", 1},
        {"box north of south", R"([{"text": "A", "levels": [0, 20], "bounds": [[0, 1, 1, 0]]}, )" + good + "]", 1},
        {"box of text", R"([{"text": "A", "levels": [0, 20], "bounds": [["0", 0, 1, 1]]}, )" + good + "]", 1},
    };
    for (const Case& test : cases) {
        const DataAttribution attribution = DataAttribution::fromJson(test.json);
        EXPECT_EQ(attribution.sources().size(), test.kept) << test.name;
        // Only when exactly one entry survives is it certain which entry should remain: the good
        // one.
        if (test.kept == 1) {
            EXPECT_EQ(attribution.sources()[0].text, "Kept") << test.name;
        }
    }
}

}  // namespace
