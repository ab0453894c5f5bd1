/*
 * Tests RimLayer, built from a coverage bitmap and a reach, which reports through forEachTouched a
 * transmittance for each pixel a halo would change. stampedAlpha is the reference: it blends the
 * bitmap once for each offset in the square reaching reach pixels in every direction. The layer
 * must report exactly the pixels whose transmittance falls below 1, each only once, within the
 * bitmap grown by reach on every side.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FontText.h"
#include "GlyphTestSupport.h"
#include "RimLayer.h"

namespace {

// A text image from rows of coverage.
_TEXT_BITMAP_INFO image(int width, const std::vector<uint8_t>& data) {
    // The height is data.size() / width, so data must hold whole rows.
    _TEXT_BITMAP_INFO text;
    text.width = static_cast<uint16_t>(width);
    text.height = static_cast<uint16_t>(data.size() / width);
    text.data = data;
    return text;
}

// Transparent pixels blended once per stamp, as a plate without background
// takes a halo of opaque colour: the alpha left after each blend of weight x
// is x + (1 - x) * alpha.
double stampedAlpha(const _TEXT_BITMAP_INFO& text, int reach, int x, int y) {
    // For offset (i, j), output (x, y) takes the source pixel (x - i, y - j), and offsets falling
    // outside the bitmap are skipped. Example: two blends of weight 0.5 give 0.5, then 0.5 + 0.5 *
    // 0.5 = 0.75, and any weight of 255 drives alpha to 1.
    double alpha = 0;
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            const int column = x - i, row = y - j;
            if (column < 0 || row < 0 || column >= text.width || row >= text.height) continue;
            const double weight = text.data[static_cast<size_t>(row) * text.width + column] / 255.0;
            alpha = weight + (1 - weight) * alpha;
        }
    }
    return alpha;
}

// The transmittance of every pixel the layer touches, by (x, y).
std::map<std::pair<int, int>, double> touched(const RimLayer& layer) {
    std::map<std::pair<int, int>, double> pixels;
    // emplace fails on a key already present, flagging a pixel reported twice.
    layer.forEachTouched([&pixels](int x, int y, double transmittance) {
        EXPECT_TRUE(pixels.emplace(std::make_pair(x, y), transmittance).second)
            << x << "," << y << " twice";
    });
    return pixels;
}

// At reach 0 only nonzero pixels are touched, each with transmittance 1 - coverage / 255.
TEST(RimLayerTest, TransmittanceIsWhatStampingOncePerOffsetLeaves) {
    const _TEXT_BITMAP_INFO text = image(5, {0,   40, 0,   0, 0,    //
                                             128, 0,  0,   0, 17,   //
                                             0,   0,  255, 0, 0,    //
                                             0,   0,  0,   0, 200});
    for (int reach : {0, 1, 2}) {
        SCOPED_TRACE("reach " + std::to_string(reach));
        const auto pixels = touched(RimLayer(text, reach));
        size_t touches = 0;
        // The scan covers the grown area and requires a pixel to be touched exactly when its
        // expected transmittance is below 1. Matching the count to the map's size catches pixels
        // reported outside this area.
        for (int y = -reach; y < text.height + reach; ++y) {
            for (int x = -reach; x < text.width + reach; ++x) {
                const double expected = 1 - stampedAlpha(text, reach, x, y);
                const auto pixel = pixels.find({x, y});
                ASSERT_EQ(pixel != pixels.end(), expected < 1) << x << "," << y;
                if (pixel == pixels.end()) continue;
                ++touches;
                EXPECT_NEAR(pixel->second, expected, 1e-9) << x << "," << y;
            }
        }
        EXPECT_EQ(touches, pixels.size()) << "pixels outside the layer";
    }
}

// One full pixel at (1, 1) with reach 2 stamps the square from -1 to 3 on both axes to
// transmittance exactly 0, its corners included.
TEST(RimLayerTest, FullCoverageWithinReachLeavesNothingOfTheOldPixel) {
    const _TEXT_BITMAP_INFO text = image(3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
    const auto pixels = touched(RimLayer(text, 2));
    EXPECT_EQ(pixels.at({3, 3}), 0.0);
    EXPECT_EQ(pixels.at({-1, -1}), 0.0);
    EXPECT_EQ(pixels.count({-1, 3}), 1u);
}

}  // namespace
