#ifndef TOLKMAPS_MODEL_OFFLINEREGION_H
#define TOLKMAPS_MODEL_OFFLINEREGION_H

#include <cstdint>
#include <string>

#include "CoordTypes.h"

namespace qiv {

/// A part of the map to keep for use without the network: every tile of the
/// levels minLevel to maxLevel (whole levels, 1 to 23) that touches the box
/// from southWest to northEast (degrees; west not east of east, so a box
/// does not cross the 180th meridian).
struct OfflineRegionDefinition {
    /// The application's name for the region (any text).
    std::string name;
    /// The design set the application shows the region with; tiles are the
    /// same for every design, so this is kept for the application only.
    std::string designName;
    LatLng southWest;
    LatLng northEast;
    int minLevel = 0;
    int maxLevel = 0;

    bool operator==(const OfflineRegionDefinition& other) const;
    bool operator!=(const OfflineRegionDefinition& other) const { return !(*this == other); }
};

/// Where a saved region stands.
enum class OfflineRegionState {
    /// Tiles are being fetched (or wait for the network to come back).
    Downloading,
    /// Stopped by the application; what was fetched stays kept.
    Paused,
    /// Every tile is kept.
    Done,
    /// Stopped and emptied by the application; resuming starts over.
    Canceled,
    /// The service's tile data changed since the region was saved: its
    /// tiles are gone until it is refreshed.
    Outdated,
};

/// One saved region as the index records it.
struct OfflineRegion {
    int64_t id = 0;
    OfflineRegionDefinition definition;
    /// The tile data version the region's tiles belong to.
    std::string dataVersion;
    /// Tiles settled so far (kept, or known to be empty), of tilesTotal.
    uint64_t tilesDone = 0;
    uint64_t tilesTotal = 0;
    /// Bytes of the tiles kept on disk.
    uint64_t bytes = 0;
    OfflineRegionState state = OfflineRegionState::Paused;

    bool operator==(const OfflineRegion& other) const;
};

/// "downloading", "paused", "done", "canceled" or "outdated".
const char* offlineRegionStateName(OfflineRegionState state);

}  // namespace qiv

#endif
