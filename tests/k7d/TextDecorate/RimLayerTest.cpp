#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FontText.h"
#include "GlyphTestSupport.h"
#include "RimLayer.h"

namespace {

// A text image from rows of coverage.
_TEXT_BITMAP_INFO image(int width, const std::vector<uint8_t>& data) {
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

TEST(RimLayerTest, TransmittanceIsWhatStampingOncePerOffsetLeaves) {
    const _TEXT_BITMAP_INFO text = image(5, {0,   40, 0,   0, 0,    //
                                             128, 0,  0,   0, 17,   //
                                             0,   0,  255, 0, 0,    //
                                             0,   0,  0,   0, 200});
    for (int reach : {0, 1, 2}) {
        SCOPED_TRACE("reach " + std::to_string(reach));
        const RimLayer layer(text, reach);
        for (int y = -reach; y < text.height + reach; ++y) {
            for (int x = -reach; x < text.width + reach; ++x) {
                const double expected = 1 - stampedAlpha(text, reach, x, y);
                EXPECT_NEAR(layer.transmittance(x, y), expected, 1e-9) << x << "," << y;
                EXPECT_EQ(layer.touches(x, y), expected < 1) << x << "," << y;
            }
        }
    }
}

TEST(RimLayerTest, FullCoverageWithinReachLeavesNothingOfTheOldPixel) {
    const _TEXT_BITMAP_INFO text = image(3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
    const RimLayer layer(text, 2);
    EXPECT_EQ(layer.transmittance(3, 3), 0.0);
    EXPECT_EQ(layer.transmittance(-1, -1), 0.0);
    EXPECT_TRUE(layer.touches(-1, 3));
}

}  // namespace
