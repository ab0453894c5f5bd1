/*
 * Checks AttributionStamp by drawing attribution texts onto a uniform grey RGBA image and
 * measuring what changed. stamp() builds the stamp with the default font at a given density and
 * returns the box it reports. changesOf() compares every pixel against the grey, counting changes
 * inside and outside that box and tracking the brightness range inside it. The tests then check
 * where the stamp sits, how it scales with density, how long texts wrap, and that an empty list
 * draws nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AttributionStamp.h"
#include "RenderOptions.h"

using namespace tolkmaps::render;

namespace {

// A mid-grey image, so that both the light backing and the dark text differ from it.
std::vector<uint8_t> greyImage(int width, int height) { return std::vector<uint8_t>(size_t(width) * height * 4, 128); }

// Row-major RGBA offset: for example, x 3, y 2 in a 640-wide image starts at byte (2 * 640 + 3) *
// 4 = 5132.
const uint8_t* pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    return &rgba[(size_t(y) * width + x) * 4];
}

// Pixels in and out of `box` that differ from the grey image, and the
// lightest and darkest brightness inside it.
struct Changes {
    size_t inside = 0;
    size_t outside = 0;
    // lightest starts at 0 and darkest at 255, so the first pixel inside the box sets both; with
    // an empty box they keep these values.
    int lightest = 0;
    int darkest = 255;
};

Changes changesOf(const std::vector<uint8_t>& rgba, int width, int height, const AttributionStamp::Box& box) {
    Changes changes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = pixelAt(rgba, width, x, y);
            // Only the colour channels are compared; a change to alpha alone is not counted.
            const bool changed = pixel[0] != 128 || pixel[1] != 128 || pixel[2] != 128;
            // The box is half-open: left and top are included, while left + width and top + height
            // are the first columns and rows outside.
            const bool inside = x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
            if (!inside) {
                changes.outside += changed;
                continue;
            }
            changes.inside += changed;
            const int brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
            changes.lightest = std::max(changes.lightest, brightness);
            changes.darkest = std::min(changes.darkest, brightness);
        }
    }
    return changes;
}

AttributionStamp::Box stamp(const std::vector<std::string>& texts, int width, int height, int density,
                            std::vector<uint8_t>* image = nullptr) {
    std::vector<uint8_t> local = greyImage(width, height);
    // Without a caller's image the stamp draws into a throwaway grey copy, for tests that need
    // only the returned box.
    std::vector<uint8_t>& rgba = image ? *image : local;
    return AttributionStamp(RenderOptions::kDefaultFontPath, density).draw(texts, rgba, width, height);
}

TEST(AttributionStampTest, TextsAreDrawnDarkOnALightBackingInTheBottomRightCornerOnly) {
    const int width = 640;
    const int height = 480;
    std::vector<uint8_t> image = greyImage(width, height);
    const AttributionStamp::Box box = stamp({"© OpenStreetMap contributors", "Made with Natural Earth"}, width,
                                            height, 160, &image);
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    EXPECT_LE(box.left + box.width, width);
    EXPECT_LE(box.top + box.height, height);
    EXPECT_GT(box.left, width / 3) << "both texts share one line in the right part";
    EXPECT_GT(box.top, height - 30) << "one small line";
    EXPECT_LT(height - (box.top + box.height), 8) << "close to the bottom edge";
    EXPECT_LT(width - (box.left + box.width), 8) << "close to the right edge";
    const Changes changes = changesOf(image, width, height, box);
    EXPECT_EQ(changes.outside, 0u);
    // More than half of the box's pixels must differ from grey, which the light backing alone
    // should give.
    EXPECT_GT(changes.inside, size_t(box.width) * box.height / 2);
    EXPECT_GT(changes.lightest, 230) << "light backing";
    EXPECT_LT(changes.darkest, 100) << "dark text";
}

TEST(AttributionStampTest, ADenserImageGetsALargerStamp) {
    // Doubling both the image size and the density should roughly double the stamp: height within
    // 3 pixels of twice the 1x height.
    const AttributionStamp::Box single = stamp({"Made with Natural Earth"}, 1024, 768, 160);
    const AttributionStamp::Box twice = stamp({"Made with Natural Earth"}, 2048, 1536, 320);
    EXPECT_NEAR(twice.height, 2 * single.height, 3);
    // Glyph advances round to whole pixels, more so at the smaller size.
    EXPECT_GT(twice.width, 1.5 * single.width);
    EXPECT_LT(twice.width, 2.2 * single.width);
}

TEST(AttributionStampTest, TextsThatDoNotShareALineStackUpwardAndStayInTheImage) {
    const std::vector<std::string> texts{"Contains OS data © Crown copyright and database right",
                                         "© OpenStreetMap contributors, ODbL 1.0", "Made with Natural Earth"};
    // At 1600 pixels wide all three texts fit on one line; at 400 they stack into three, and at
    // 240 the longest one also wraps.
    const AttributionStamp::Box wide = stamp(texts, 1600, 400, 160);
    const AttributionStamp::Box narrow = stamp(texts, 400, 400, 160);
    const AttributionStamp::Box narrowest = stamp(texts, 240, 400, 160);
    EXPECT_GT(narrow.height, 2 * wide.height) << "three lines instead of one";
    EXPECT_GT(narrowest.height, narrow.height) << "the longest text broken between words";
    for (const AttributionStamp::Box& box : {narrow, narrowest}) {
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
    }
}

TEST(AttributionStampTest, NothingToShowLeavesTheImageAlone) {
    std::vector<uint8_t> image = greyImage(64, 48);
    // An empty text list returns a zero-width box, and the image must stay byte-for-byte equal to
    // a fresh grey one.
    EXPECT_EQ(stamp({}, 64, 48, 160, &image).width, 0);
    EXPECT_EQ(image, greyImage(64, 48));
}

}  // namespace
