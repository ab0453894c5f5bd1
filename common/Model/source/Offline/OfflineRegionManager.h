#ifndef TOLKMAPS_MODEL_OFFLINEREGIONMANAGER_H
#define TOLKMAPS_MODEL_OFFLINEREGIONMANAGER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mutex.h"
#include "OfflineRegion.h"
#include "OfflineRegionIndex.h"
#include "ServerDataSource.h"
#include "StringPairHash.h"

namespace qiv {

class ThreadPool;

// Saves regions of the map for use without the network. A region's tiles are
// fetched with the frames' batched tile requests (ServerDataSource) on one
// worker thread of lowered priority, which also waits while frame fetches are
// in flight, and stored in the disk cache pinned for the region (LocalCache),
// so neither eviction nor the cache's byte limit removes them. Each region's
// progress is recorded in the index after every batch: a download cut short
// by the process ending resumes from there at the next start, and tiles
// already on disk are pinned without being fetched again. Regions saved for
// another tile data version are outdated: the disk cache was emptied for the
// new version, and `refresh` downloads them again.
//
// Threads: every operation on any thread. The handlers run on the worker for
// download progress and errors, and on the caller's thread for the changes
// the caller makes; never under the manager's lock.
class OfflineRegionManager {
public:
    struct Estimate {
        uint64_t tiles = 0;
        uint64_t bytes = 0;
    };
    struct Handlers {
        // A region changed: progress, state.
        std::function<void(const OfflineRegion&)> progress;
        // A region's download met a problem (it retries on its own).
        std::function<void(int64_t id, const std::string& message)> error;
    };

    // Bytes assumed per tile while the disk cache holds no tiles to average.
    static constexpr uint64_t kDefaultTileBytes = 16 * 1024;

    // `source` is configured as the frames' source (service id, data
    // version); `indexFile` records the regions. Loads the index, marks the
    // regions of another data version outdated and resumes downloading ones.
    OfflineRegionManager(const ServerDataSource& source, const std::string& indexFile,
                         Handlers handlers);
    // Stops the worker after the batch it is fetching has been recorded.
    ~OfflineRegionManager();
    OfflineRegionManager(const OfflineRegionManager&) = delete;
    OfflineRegionManager& operator=(const OfflineRegionManager&) = delete;

    // Bytes all regions together may keep; 0 (the default): no bound.
    void setDiskBudget(uint64_t bytes);
    // The region's tile count (exact) and bytes (the mean tile size on disk,
    // else kDefaultTileBytes, times the count). Zero for an invalid definition.
    static Estimate estimate(const OfflineRegionDefinition& definition);
    // Saves a new region and starts downloading it; its id, or -1 with the
    // reason in `error` (invalid definition, over the budget) and nothing saved.
    int64_t add(const OfflineRegionDefinition& definition, std::string* error);
    // Lifecycle; false for an unknown id or a change that does not apply.
    // pause: a downloading region stops, keeping its tiles. resume: a paused
    // (or canceled) region downloads on. cancel: stops and lets its tiles go
    // (it stays listed). refresh: downloads the region again for the current
    // data version. remove: forgets it; tiles no other region pins become
    // ordinary cache entries.
    bool pause(int64_t id);
    bool resume(int64_t id);
    bool cancel(int64_t id);
    bool refresh(int64_t id);
    bool remove(int64_t id);
    std::vector<OfflineRegion> regions() const;
    // The region of `id` into `region`; false when there is none.
    bool find(int64_t id, OfflineRegion* region) const;

    // The cache owner name of a region's pins.
    static std::string ownerName(int64_t id);

private:
    struct Batch {
        int64_t id = 0;
        uint64_t first = 0;
        std::vector<std::string> keys;
    };
    struct Stored {
        bool complete = true;
        uint64_t bytes = 0;
    };

    void run();
    // The next keys to fetch, or false when no region downloads.
    bool nextBatch(Batch* batch) TM_REQUIRES(m_mutex);
    // Fetches what the disk lacks, then stores and records the batch; false on failure.
    bool fetchBatch(const Batch& batch);
    Stored storeBatch(const Batch& batch, const std::vector<int64_t>& onDisk,
                      const ReceivedTiles& received) TM_REQUIRES(m_mutex);
    void waitForFrames() const;
    void backOff(int failures) const;
    // Applies `change` to the region under the lock, records and reports it.
    bool changeRegion(int64_t id, const std::function<bool(OfflineRegion&)>& change);
    // Starts the region over for the current data version, letting its tiles go.
    void restart(OfflineRegion& region) const;
    OfflineRegion* regionOf(int64_t id) TM_REQUIRES(m_mutex);
    uint64_t committedBytes() const TM_REQUIRES(m_mutex);
    StringPair cacheKey(const std::string& key) const { return StringPair(m_source.m_cid, key); }
    void report(const OfflineRegion& region) const;
    void reportError(int64_t id, const std::string& message) const;

    const ServerDataSource m_source;
    const OfflineRegionIndex m_index;
    const Handlers m_handlers;
    // Guards the regions and the budget, and orders the disk writes of a
    // batch after the lifecycle change that may have dropped its region.
    // Taken before CacheController::m_diskMutex; no handler runs under it.
    mutable Mutex m_mutex;
    std::vector<OfflineRegion> m_regions TM_GUARDED_BY(m_mutex);
    uint64_t m_budget TM_GUARDED_BY(m_mutex) = 0;
    std::condition_variable m_wake;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<ThreadPool> m_worker;
};

}  // namespace qiv

#endif
