#ifndef TOLKMAPS_ENGINE_OFFLINEREGIONS_H
#define TOLKMAPS_ENGINE_OFFLINEREGIONS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OfflineRegion.h"

namespace qiv {

class OfflineRegionManager;

/// Parts of the map saved ahead of time and shown without the network. A
/// saved region's tiles are fetched in the background (after the maps' own
/// tile requests) into the disk cache, where they are kept whatever the
/// cache's size limit; maps draw them like any cached tile. Regions and
/// their progress are kept in the cache folder: a download cut short by the
/// application ending resumes when the regions are opened again, and
/// regions saved for older map data are reported outdated until refreshed.
///
/// Open the regions after EngineStartup::start succeeded (in mode 1, the map
/// service); before that `isReady` is false and every change is refused.
/// They keep the service and data version of that start-up: after a later
/// start-up, open them again.
/// Every operation may be called on any thread except a render thread.
class OfflineRegions {
public:
    /// Tiles (exact) and bytes (estimated from the tiles in the disk cache,
    /// else 16 KiB a tile) a region would take.
    struct Estimate {
        /// Tiles of every level of the region.
        uint64_t tiles = 0;
        /// Bytes they are expected to take on disk.
        uint64_t bytes = 0;
    };
    /// A region changed (progress or state). Called on the download thread
    /// for progress and on the caller's thread for the caller's own changes.
    using ProgressHandler = std::function<void(const OfflineRegion& region)>;
    /// A region's download met a problem; it keeps retrying by itself.
    using ErrorHandler = std::function<void(int64_t id, const std::string& message)>;

    /// Opens the regions saved in the cache folder of the last start-up and
    /// resumes the downloads left running.
    explicit OfflineRegions(ProgressHandler progress = ProgressHandler(),
                            ErrorHandler error = ErrorHandler());
    /// Stops downloading once the batch in flight is recorded.
    ~OfflineRegions();
    OfflineRegions(const OfflineRegions&) = delete;
    OfflineRegions& operator=(const OfflineRegions&) = delete;

    /// Whether a start-up with the map service preceded: regions can be saved.
    bool isReady() const;
    /// The bytes all regions together may keep (0, the default: no bound). A
    /// region whose estimate would pass it is refused when added.
    void setDiskBudget(uint64_t bytes);
    /// What `definition` would take; zero for a box or levels that cannot be saved.
    Estimate estimate(const OfflineRegionDefinition& definition) const;
    /// Saves a region and starts its download: its id, or -1 with the reason
    /// in `error` (not ready, invalid box or levels, over the budget).
    int64_t add(const OfflineRegionDefinition& definition, std::string* error);
    ///@{
    /// Lifecycle of a saved region; false for an unknown id or a change that
    /// does not apply. pause keeps what was fetched; resume goes on (a
    /// canceled region starts over); cancel stops and lets the tiles go,
    /// keeping the region listed; refresh fetches it again for the current
    /// map data; remove forgets it, and its tiles become ordinary cache
    /// entries unless another region keeps them.
    bool pause(int64_t id);
    bool resume(int64_t id);
    bool cancel(int64_t id);
    bool refresh(int64_t id);
    bool remove(int64_t id);
    ///@}
    /// The saved regions, oldest first.
    std::vector<OfflineRegion> regions() const;
    /// The region of `id` into `region`; false when there is none.
    bool find(int64_t id, OfflineRegion* region) const;

private:
    std::unique_ptr<OfflineRegionManager> m_manager;
};

}  // namespace qiv

#endif
