/*
 * Turns an offline region's box and level range into per-level tile blocks and hands out quadkeys
 * by position. `problem` checks the box and the levels. For a valid definition, the constructor
 * converts both corners to tile column and row at each level, keeping one block per level and a
 * running tile count. `keys` walks the blocks in order, skipping whole blocks until the position
 * falls inside one, and then makes keys row by row.
 */
#include "RegionTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "TileSystem.h"

namespace qiv {

namespace {

// The tile column and row holding a position at a level.
void tileOf(const LatLng& position, int level, int* tileX, int* tileY) {
    int pixelX = 0;
    int pixelY = 0;
    TileSystem::LatLongToPixelXY(position.latitude, position.longitude, level, pixelX, pixelY);
    TileSystem::PixelXYToTileXY(pixelX, pixelY, *tileX, *tileY);
}

}  // namespace

std::string RegionTiles::problem(const OfflineRegionDefinition& definition) {
    const LatLng& south = definition.southWest;
    const LatLng& north = definition.northEast;
    if (!south.isFinite() || !north.isFinite())
        return "the box has a coordinate that is not a number";
    if (std::fabs(south.latitude) > 90 || std::fabs(north.latitude) > 90 ||
        std::fabs(south.longitude) > 180 || std::fabs(north.longitude) > 180)
        return "the box reaches outside -90..90 degrees of latitude or -180..180 of longitude";
    if (south.latitude > north.latitude || south.longitude > north.longitude)
        return "the box's south-west corner lies north or east of its north-east corner";
    // Levels must lie within 1 to `kMaxLevel` with the minimum not above the maximum; equal values
    // give a one-level region.
    if (definition.minLevel < 1 || definition.maxLevel > TileSystem::kMaxLevel ||
        definition.minLevel > definition.maxLevel)
        return "the levels must run upwards within 1.." + std::to_string(TileSystem::kMaxLevel);
    return std::string();
}

RegionTiles::RegionTiles(const OfflineRegionDefinition& definition) {
    if (!problem(definition).empty()) return;
    for (int level = definition.minLevel; level <= definition.maxLevel; ++level) {
        int westX = 0;
        int southY = 0;
        int eastX = 0;
        int northY = 0;
        tileOf(definition.southWest, level, &westX, &southY);
        tileOf(definition.northEast, level, &eastX, &northY);
        // The minimum row and the absolute difference give the same block whichever way tile rows
        // grow. Example: a southY of 10 and a northY of 7 give a minY of 7 and 4 rows. Columns
        // need no such care, since `problem` already ensures the west longitude is not east of the
        // east one.
        const LevelBlock block{level, westX, std::min(southY, northY), eastX - westX + 1,
                               std::abs(northY - southY) + 1};
        m_levels.push_back(block);
        m_count += block.tiles();
    }
}

std::vector<std::string> RegionTiles::keys(uint64_t first, size_t limit) const {
    std::vector<std::string> keys;
    uint64_t position = first;
    for (const LevelBlock& block : m_levels) {
        if (keys.size() >= limit) break;
        // Example: with blocks of 4 and 12 tiles, first = 6 skips the first block and leaves
        // position 2, which is row 0, column 2 when the second block has 3 columns.
        if (position >= block.tiles()) {
            position -= block.tiles();
            continue;
        }
        for (; position < block.tiles() && keys.size() < limit; ++position) {
            const int row = static_cast<int>(position / static_cast<uint64_t>(block.columns));
            const int column = static_cast<int>(position % static_cast<uint64_t>(block.columns));
            keys.push_back(
                TileSystem::TileXYToQuadKey(block.minX + column, block.minY + row, block.level));
        }
        // Every block after the one where the walk started is read from its first tile.
        position = 0;
    }
    return keys;
}

}  // namespace qiv
