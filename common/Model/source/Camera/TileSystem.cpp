/*
 * Spherical Mercator tile arithmetic with 256-pixel tiles. Positions in degrees become pixel
 * coordinates of a map 256 times 2 to the level pixels wide, pixels become tiles, and tiles become
 * quadkey strings with one base-4 digit per level, and back. Levels are limited to 0..kMaxLevel
 * wherever a map size or key length depends on them.
 */
#include "TileSystem.h"

#include <algorithm>
#include <cmath>

namespace qiv {

namespace {
const double kEarthRadius = 6378137.0;
// The latitudes at which the Mercator map becomes square; inputs beyond them are clipped.
const double kMinLatitude = -85.05112878;
const double kMaxLatitude = 85.05112878;
const double kMinLongitude = -180.0;
const double kMaxLongitude = 180.0;
const double kPi = 3.141592653589793;

// Bit `index` of a tile coordinate; coordinates are ints, so higher bits are 0.
int tileBit(int index) {
    return index < 31 ? 1 << index : 0;
}
}  // namespace

double TileSystem::Clip(double n, double minValue, double maxValue) {
    // Written so that NaN comes out as minValue, never as NaN.
    if (!(n >= minValue)) return minValue;
    // Example: Clip(12, 0, 10) is 10 and Clip(NaN, 0, 10) is 0.
    return std::min(n, maxValue);
}

int TileSystem::ClampLevel(int level) {
    return std::min(std::max(level, 0), kMaxLevel);
}

unsigned TileSystem::MapSize(int level) {
    return 256u << ClampLevel(level);
}

double TileSystem::GroundResolution(double latitude, int level) {
    // Metres per pixel: the circumference at that latitude over the map width, about 156543 at the
    // equator on level 0.
    latitude = Clip(latitude, kMinLatitude, kMaxLatitude);
    return std::cos(latitude * kPi / 180.0) * 2.0 * kPi * kEarthRadius / MapSize(level);
}

double TileSystem::MapScale(double latitude, int level, int screenDpi) {
    // Multiplied by dots per inch and divided by 0.0254 metres per inch, giving the ground metres
    // that one metre of screen shows.
    return GroundResolution(latitude, level) * screenDpi / 0.0254;
}

void TileSystem::LatLongToPixelXY(double latitude, double longitude, int level, int& pixelX,
                                  int& pixelY) {
    latitude = Clip(latitude, kMinLatitude, kMaxLatitude);
    longitude = Clip(longitude, kMinLongitude, kMaxLongitude);
    const double x = (longitude + 180.0) / 360.0;
    const double sinLatitude = std::sin(latitude * kPi / 180.0);
    // Northwards: 0.5 + ln((1 + s) / (1 - s)) / (4 pi).
    const double y =
        std::log((1.0 - sinLatitude) / (1.0 + sinLatitude)) / -12.566370614359172 + 0.5;
    const double mapSize = MapSize(level);
    // Clipped to mapSize - 1 and truncated, so longitude 180 on level 0 gives 255, not 256.
    pixelX = static_cast<int>(Clip(x * mapSize, 0.0, mapSize - 1.0));
    pixelY = static_cast<int>(Clip(y * mapSize, 0.0, mapSize - 1.0));
}

void TileSystem::PixelXYToLatLong(int pixelX, int pixelY, int level, double& latitude,
                                  double& longitude) {
    const double mapSize = MapSize(level);
    const double x = Clip(pixelX, 0.0, mapSize - 1.0) / mapSize - 0.5;
    const double y = 0.5 - Clip(pixelY, 0.0, mapSize - 1.0) / mapSize;
    // Pixel y grows north here as in LatLongToPixelXY: pixelY 0 gives about -85.05 and mapSize / 2
    // gives 0.
    latitude = 90.0 - 360.0 * std::atan(std::exp(y * 2.0 * kPi)) / kPi;
    longitude = 360.0 * x;
}

void TileSystem::PixelXYToTileXY(int pixelX, int pixelY, int& tileX, int& tileY) {
    tileX = pixelX / 256;
    tileY = pixelY / 256;
}

void TileSystem::TileXYToPixelXY(int tileX, int tileY, int& pixelX, int& pixelY) {
    pixelX = tileX << 8;
    pixelY = tileY << 8;
}

std::string TileSystem::TileXYToQuadKey(int tileX, int tileY, int level) {
    std::string quadKey;
    level = ClampLevel(level);
    quadKey.reserve(level);
    // Digits run from the highest bit down, each 0 to 3 as the x bit plus twice the y bit.
    // Example: tile (3, 5) at level 3 gives "213".
    for (int i = level; i > 0; --i) {
        const int mask = tileBit(i - 1);
        char digit = '0';
        if ((tileX & mask) != 0) digit += 1;
        if ((tileY & mask) != 0) digit += 2;
        quadKey.push_back(digit);
    }
    return quadKey;
}

void TileSystem::QuadKeyToTileXY(const std::string& quadKey, int& tileX, int& tileY, int& level) {
    tileX = 0;
    tileY = 0;
    // Characters past kMaxLevel are ignored and any character other than 1, 2 or 3 counts as 0.
    // Example: "213" gives (3, 5) at level 3.
    level = static_cast<int>(std::min<size_t>(quadKey.size(), kMaxLevel));
    for (int i = level; i > 0; --i) {
        const int mask = tileBit(i - 1);
        switch (quadKey[level - i]) {
            case '1':
                tileX |= mask;
                break;
            case '2':
                tileY |= mask;
                break;
            case '3':
                tileX |= mask;
                tileY |= mask;
                break;
            default:
                break;
        }
    }
}

}  // namespace qiv
