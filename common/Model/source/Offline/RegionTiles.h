#ifndef TOLKMAPS_MODEL_REGIONTILES_H
#define TOLKMAPS_MODEL_REGIONTILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OfflineRegion.h"

namespace qiv {

// The tile pyramid of an offline region: for each of its levels the block of
// tiles that its box touches. Keys are numbered in one fixed order (level by
// level from the lowest, rows in the tile system's row order, each west to east), so that a
// download can be resumed from a position and the keys before it are known
// without storing them. Counting is arithmetic; keys are made on demand.
class RegionTiles {
public:
    // An invalid definition (see `problem`) has no tiles.
    explicit RegionTiles(const OfflineRegionDefinition& definition);

    // Why the definition cannot be saved (box, levels), or empty when it can.
    static std::string problem(const OfflineRegionDefinition& definition);

    uint64_t count() const { return m_count; }
    // Up to `limit` keys from position `first` on, in the region's order.
    std::vector<std::string> keys(uint64_t first, size_t limit) const;

private:
    struct LevelBlock {
        int level;
        int minX;
        int minY;
        int columns;
        int rows;
        uint64_t tiles() const {
            return static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows);
        }
    };

    std::vector<LevelBlock> m_levels;
    uint64_t m_count = 0;
};

}  // namespace qiv

#endif
