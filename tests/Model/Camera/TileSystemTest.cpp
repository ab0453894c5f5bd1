/*
 * Tests a static tile system that maps latitude and longitude onto a square map of 256 times
 * 2-to-the-level pixels, pixels onto 256-pixel tiles, and tiles onto quad keys of one digit per
 * level. Pixel y grows north from the south edge, so each key digit gets 1 from the tile x bit and
 * 2 from the tile y bit. Coordinates outside the map, NaN, and levels outside 0 to kMaxLevel are
 * clipped before use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TileSystem.h"

using qiv::TileSystem;

TEST(TileSystemTest, PixelYGrowsNorthFromTheSouthEdge) {
    int px = 0;
    int py = 0;
    // Level 1 is 512 pixels square, so the equator and the prime meridian meet at (256, 256).
    TileSystem::LatLongToPixelXY(0.0, 0.0, 1, px, py);
    EXPECT_EQ(px, 256);
    EXPECT_EQ(py, 256);
    TileSystem::LatLongToPixelXY(60.0, 10.0, 3, px, py);
    EXPECT_GT(py, 1024) << "northern latitudes lie in the upper half of the pixel square";

    double lat = 0.0;
    double lng = 0.0;
    TileSystem::PixelXYToLatLong(0, 0, 5, lat, lng);
    // Pixel (0, 0) is the south-west corner, at the Mercator latitude limit and longitude -180.
    EXPECT_NEAR(lat, -85.0511287798, 1e-9);
    EXPECT_DOUBLE_EQ(lng, -180.0);
}

TEST(TileSystemTest, OutOfRangeInputIsClippedToTheMap) {
    int px = 0;
    int py = 0;
    // Level 2 is 1024 pixels square, so a latitude above the limit and a longitude past 180 clip
    // to the last pixel, 1023.
    TileSystem::LatLongToPixelXY(89.9, 200.0, 2, px, py);
    EXPECT_EQ(px, 1023);
    EXPECT_EQ(py, 1023);
    TileSystem::LatLongToPixelXY(-90.0, -181.0, 2, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);

    double lat = 0.0;
    double lng = 0.0;
    // Pixels off the map clip to the nearest edge pixel, here (0, 1023).
    TileSystem::PixelXYToLatLong(-50, 5000, 2, lat, lng);
    double edgeLat = 0.0;
    double edgeLng = 0.0;
    TileSystem::PixelXYToLatLong(0, 1023, 2, edgeLat, edgeLng);
    EXPECT_DOUBLE_EQ(lat, edgeLat);
    EXPECT_DOUBLE_EQ(lng, edgeLng);
}

TEST(TileSystemTest, PixelToLatLongInvertsLatLongToPixel) {
    const double cases[][2] = {{35.681236, 139.767125}, {-33.86, 151.2}, {51.5, -0.12}, {0, 0}};
    for (const auto& c : cases) {
        int px = 0;
        int py = 0;
        // Pixels are whole numbers, so the round trip is checked with a tolerance rather than
        // exactly.
        TileSystem::LatLongToPixelXY(c[0], c[1], 18, px, py);
        double lat = 0.0;
        double lng = 0.0;
        TileSystem::PixelXYToLatLong(px, py, 18, lat, lng);
        // Within one pixel at level 18 (under a metre).
        EXPECT_NEAR(lat, c[0], 1e-5) << c[0];
        EXPECT_NEAR(lng, c[1], 1e-5) << c[1];
    }
}

TEST(TileSystemTest, QuadKeysCarryTileBitsWithNorthAsTwo) {
    struct Case {
        int tileX;
        int tileY;
        int level;
        std::string key;
    };
    // For (3, 5) at level 3, x is 011 and y is 101. From the top bit down the digits are 0+2, 1+0
    // and 1+2, which gives 213. Level 0 gives the empty key.
    const Case cases[] = {
        {0, 0, 1, "0"},
        {1, 0, 1, "1"},
        {0, 1, 1, "2"},
        {1, 1, 1, "3"},
        {3, 5, 3, "213"},
        {0, 0, 0, ""},
        {1023, 0, 10, "1111111111"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileSystem::TileXYToQuadKey(c.tileX, c.tileY, c.level), c.key);
        int tileX = -1;
        int tileY = -1;
        int level = -1;
        TileSystem::QuadKeyToTileXY(c.key, tileX, tileY, level);
        EXPECT_EQ(tileX, c.tileX) << c.key;
        EXPECT_EQ(tileY, c.tileY) << c.key;
        EXPECT_EQ(level, c.level) << c.key;
    }
}

TEST(TileSystemTest, ForeignCharactersInAQuadKeySetNoBits) {
    int tileX = -1;
    int tileY = -1;
    int level = -1;
    // x is not a digit but still counts as a level. Only the 3 adds bits, so the result is level 2
    // and tile (1, 1).
    TileSystem::QuadKeyToTileXY("x3", tileX, tileY, level);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(tileX, 1);
    EXPECT_EQ(tileY, 1);
}

TEST(TileSystemTest, SizesAndResolution) {
    EXPECT_EQ(TileSystem::MapSize(0), 256u);
    EXPECT_EQ(TileSystem::MapSize(21), 536870912u);
    // At the equator and level 0, one pixel is the equatorial circumference over 256, in metres.
    // Latitude 60 halves this through its cosine, and level 1 halves it again.
    EXPECT_NEAR(TileSystem::GroundResolution(0.0, 0), 156543.03392804097, 1e-6);
    EXPECT_NEAR(TileSystem::GroundResolution(60.0, 1), 156543.03392804097 / 4.0, 1e-6);
    // Latitude 89 is first clipped to the Mercator limit.
    EXPECT_DOUBLE_EQ(TileSystem::GroundResolution(89.0, 3),
                     TileSystem::GroundResolution(85.05112878, 3));
    // The scale is metres per pixel times the dpi, divided by 0.0254 metres per inch.
    EXPECT_NEAR(TileSystem::MapScale(0.0, 0, 96), 156543.03392804097 * 96 / 0.0254, 1e-3);
    int px = 0;
    int py = 0;
    TileSystem::TileXYToPixelXY(3, 5, px, py);
    EXPECT_EQ(px, 768);
    EXPECT_EQ(py, 1280);
    int tx = 0;
    int ty = 0;
    // 767 / 256 truncates to tile 2.
    TileSystem::PixelXYToTileXY(767, 1280, tx, ty);
    EXPECT_EQ(tx, 2);
    EXPECT_EQ(ty, 5);
}

TEST(TileSystemTest, LevelsBeyondTheDeepestAreClampedBeforeAnyArithmetic) {
    // MapSize of the deepest level is 2147483648, which is 256 times 2 to the 23, so kMaxLevel is
    // 23 and 1 << kMaxLevel still fits in an int.
    const int deepest = TileSystem::kMaxLevel;
    for (int level : {deepest + 1, 24, 31, 32, 40, 1000}) {
        EXPECT_EQ(TileSystem::MapSize(deepest), TileSystem::MapSize(level)) << level;
        int px = -1;
        int py = -1;
        TileSystem::LatLongToPixelXY(85.0, 179.9, level, px, py);
        // A clamped level still gives positive pixels, and the key is cut to kMaxLevel digits.
        EXPECT_GT(px, 0) << level;
        EXPECT_GT(py, 0) << level;
        EXPECT_EQ(static_cast<size_t>(deepest), TileSystem::TileXYToQuadKey(px / 256, py / 256, level).size());
    }
    EXPECT_EQ(TileSystem::MapSize(0), TileSystem::MapSize(-3));
    EXPECT_EQ(2147483648u, TileSystem::MapSize(deepest));

    int tileX = 0;
    int tileY = 0;
    int level = 0;
    // Forty 3 digits would set forty bits per axis; reading stops at kMaxLevel digits, so both
    // tile indices are all ones.
    TileSystem::QuadKeyToTileXY(std::string(40, '3'), tileX, tileY, level);
    EXPECT_EQ(deepest, level) << "digits past the deepest level are not read";
    EXPECT_EQ((1 << deepest) - 1, tileX);
    EXPECT_EQ((1 << deepest) - 1, tileY);
}

TEST(TileSystemTest, NotANumberIsClippedToTheLowEnd) {
    int px = -1;
    int py = -1;
    // NaN fails every comparison, yet Clip still returns the low bound for it.
    TileSystem::LatLongToPixelXY(std::nan(""), std::nan(""), 3, px, py);
    EXPECT_EQ(0, px);
    EXPECT_EQ(0, py);
    EXPECT_EQ(-1.0, TileSystem::Clip(std::nan(""), -1.0, 1.0));
}
