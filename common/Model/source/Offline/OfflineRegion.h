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
    ///@{
    /// The box's corners, degrees.
    LatLng southWest;
    LatLng northEast;
    ///@}
    ///@{
    /// The first and last level saved.
    int minLevel = 0;
    int maxLevel = 0;
    ///@}

    ///@{
    /// Every field equal.
    bool operator==(const OfflineRegionDefinition& other) const;
    bool operator!=(const OfflineRegionDefinition& other) const { return !(*this == other); }
    ///@}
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
    /// The region's number, unique among the saved regions.
    int64_t id = 0;
    /// What the application asked to keep.
    OfflineRegionDefinition definition;
    /// The tile data version the region's tiles belong to.
    std::string dataVersion;
    /// Tiles settled so far (kept, or known to be empty).
    uint64_t tilesDone = 0;
    /// Tiles of every level of the region.
    uint64_t tilesTotal = 0;
    /// Bytes of the tiles kept on disk.
    uint64_t bytes = 0;
    /// Where the region stands.
    OfflineRegionState state = OfflineRegionState::Paused;

    /// Every field equal.
    bool operator==(const OfflineRegion& other) const;
};

/// "downloading", "paused", "done", "canceled" or "outdated".
const char* offlineRegionStateName(OfflineRegionState state);

}  // namespace qiv

#endif
