/*
 * Downloads offline regions on one background worker thread. The constructor loads the index,
 * marks regions of another data version outdated and then queues `run`. `run` waits on `m_wake`
 * until `nextBatch` finds a downloading region, lets frame fetches drain, fetches and stores a
 * batch, and backs off after failures. The lifecycle calls (`add`, `pause`, `resume`, `cancel`,
 * `refresh`, `remove`) change `m_regions` under `m_mutex`, save the whole list to the index, and
 * all but `remove` wake the worker. A fetched batch is recorded only if its region is still
 * downloading from the position the batch was cut at, so a change made while tiles were in flight
 * discards that batch.
 */
#include "OfflineRegionManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "CacheController.h"
#include "DataSourceManager.h"
#include "K7DataCtg.h"
#include "LocalCache.h"
#include "Log.h"
#include "RegionTiles.h"
#include "ThreadPool.h"

namespace qiv {

namespace {

// Parallel tile requests per batch: a batch is this many URLs of quadNum keys.
const int kRequestsPerBatch = 4;
// Longest wait for frame fetches before a batch goes anyway, so that keys
// stuck in flight never stop a download.
const auto kMaxFrameWait = std::chrono::seconds(2);
// The sleep step of both waiting loops, which also bounds how long a stop request waits to be
// noticed in them.
const auto kFramePoll = std::chrono::milliseconds(20);
// Pause after a failed batch: doubling from the first to the last.
const auto kFirstBackOff = std::chrono::milliseconds(250);
// With a first pause of 250 ms, the longest pause is 250 × 2^5 = 8 s, reached from the sixth
// failure in a row on.
const int kMaxBackOffDoublings = 5;

}  // namespace

OfflineRegionManager::OfflineRegionManager(const ServerDataSource& source,
                                           const std::string& indexFile, Handlers handlers)
    : m_source(source), m_index(indexFile), m_handlers(std::move(handlers)) {
    {
        MutexLock lock(m_mutex);
        m_regions = m_index.load();
        bool changed = false;
        for (OfflineRegion& region : m_regions) {
            // Canceled and already outdated regions keep their state; any other region
            // (downloading, paused or done) whose data version differs from the source's becomes
            // outdated.
            if (region.state == OfflineRegionState::Canceled ||
                region.state == OfflineRegionState::Outdated ||
                region.dataVersion == m_source.m_lVersion)
                continue;
            region.state = OfflineRegionState::Outdated;
            changed = true;
        }
        // The index is rewritten only when a state changed, so a start with nothing outdated
        // writes nothing.
        if (changed) m_index.save(m_regions);
    }
    // One thread handles every batch, so batches run one at a time in the order `nextBatch` cuts
    // them.
    m_worker.reset(new ThreadPool(1, ThreadPriority::kBackground));
    m_worker->enqueue([this] { run(); });
}

OfflineRegionManager::~OfflineRegionManager() {
    {
        MutexLock lock(m_mutex);
        // Set under the lock so that a worker checking it inside the wait loop cannot miss the
        // notify that follows.
        m_stopping = true;
    }
    m_wake.notify_all();
    // Released only after the flag and the notify, so `run`, whether waiting, polling or backing
    // off, sees the stop at its next check.
    m_worker.reset();
}

std::string OfflineRegionManager::ownerName(int64_t id) {
    return "offline-" + std::to_string(id);
}

void OfflineRegionManager::setDiskBudget(uint64_t bytes) {
    MutexLock lock(m_mutex);
    m_budget = bytes;
}

OfflineRegionManager::Estimate OfflineRegionManager::estimate(
    const OfflineRegionDefinition& definition) {
    Estimate estimate;
    estimate.tiles = RegionTiles(definition).count();
    const uint64_t mean = CacheController::averageLocalDrawSize();
    // Example: 1000 tiles with a 12000-byte mean on disk estimate 12000000 bytes; with no mean (0)
    // the estimate is 1000 × 16384.
    estimate.bytes = estimate.tiles * (mean > 0 ? mean : kDefaultTileBytes);
    return estimate;
}

uint64_t OfflineRegionManager::committedBytes() const {
    uint64_t bytes = 0;
    for (const OfflineRegion& region : m_regions) {
        if (region.state == OfflineRegionState::Canceled) continue;
        // A finished region counts what it stored. Any other region that is not canceled counts
        // the larger of what it has stored and its full estimate, so the budget keeps room for
        // downloads still to come.
        const uint64_t expected = region.state == OfflineRegionState::Done
                                      ? region.bytes
                                      : std::max(region.bytes, estimate(region.definition).bytes);
        bytes += expected;
    }
    return bytes;
}

int64_t OfflineRegionManager::add(const OfflineRegionDefinition& definition, std::string* error) {
    const std::string problem = RegionTiles::problem(definition);
    if (!problem.empty()) {
        if (error) *error = problem;
        return -1;
    }
    const Estimate needed = estimate(definition);
    OfflineRegion region;
    {
        MutexLock lock(m_mutex);
        const uint64_t committed = committedBytes();
        // Example: a 100 MB budget with 90 MB committed rejects a 15 MB region, and the message
        // reports 10 MB left. `std::min` keeps the remainder at zero when the committed bytes
        // already pass the budget.
        if (m_budget != 0 && committed + needed.bytes > m_budget) {
            if (error)
                *error = "the region needs about " + std::to_string(needed.bytes) +
                         " bytes but the offline budget of " + std::to_string(m_budget) +
                         " bytes has " + std::to_string(m_budget - std::min(m_budget, committed)) +
                         " left";
            return -1;
        }
        // Ids start at 1 and are one above the largest listed id, so removing the region with the
        // highest id lets the next region reuse it.
        int64_t id = 1;
        for (const OfflineRegion& saved : m_regions) id = std::max(id, saved.id + 1);
        region.id = id;
        region.definition = definition;
        // Fills in the data version, the total tile count and the `Downloading` state, and drops
        // any pins held under this id's owner name.
        restart(region);
        m_regions.push_back(region);
        m_index.save(m_regions);
    }
    m_wake.notify_all();
    // Reports the local copy after the lock is released, since no handler may run under it.
    report(region);
    return region.id;
}

void OfflineRegionManager::restart(OfflineRegion& region) const {
    // Pins from the previous download are dropped first, so tiles that `tilesDone` no longer
    // counts are not kept for this region.
    CacheController::unpinAllLocalDraw(ownerName(region.id));
    region.dataVersion = m_source.m_lVersion;
    region.tilesDone = 0;
    region.tilesTotal = RegionTiles(region.definition).count();
    region.bytes = 0;
    region.state = OfflineRegionState::Downloading;
}

bool OfflineRegionManager::changeRegion(int64_t id,
                                        const std::function<bool(OfflineRegion&)>& change) {
    OfflineRegion changed;
    {
        MutexLock lock(m_mutex);
        OfflineRegion* region = regionOf(id);
        // A change that returns false leaves nothing saved, woken or reported.
        if (region == nullptr || !change(*region)) return false;
        // A copy is taken so that `report` can run outside the lock.
        changed = *region;
        m_index.save(m_regions);
    }
    m_wake.notify_all();
    report(changed);
    return true;
}

bool OfflineRegionManager::pause(int64_t id) {
    return changeRegion(id, [](OfflineRegion& region) {
        if (region.state != OfflineRegionState::Downloading) return false;
        region.state = OfflineRegionState::Paused;
        return true;
    });
}

bool OfflineRegionManager::resume(int64_t id) {
    return changeRegion(id, [this](OfflineRegion& region) {
        // A canceled region has let its tiles go, so resuming it starts over from the first tile
        // for the current data version.
        if (region.state == OfflineRegionState::Canceled) {
            restart(region);
            return true;
        }
        if (region.state != OfflineRegionState::Paused) return false;
        region.state = OfflineRegionState::Downloading;
        return true;
    });
}

bool OfflineRegionManager::cancel(int64_t id) {
    return changeRegion(id, [](OfflineRegion& region) {
        if (region.state == OfflineRegionState::Canceled) return false;
        // The region stays listed with its counters zeroed, and a later `resume` restarts it.
        CacheController::unpinAllLocalDraw(ownerName(region.id));
        region.state = OfflineRegionState::Canceled;
        region.tilesDone = 0;
        region.bytes = 0;
        return true;
    });
}

bool OfflineRegionManager::refresh(int64_t id) {
    // Applies to a region in any state. A batch in flight for it is dropped when its start
    // position no longer matches the reset `tilesDone`.
    return changeRegion(id, [this](OfflineRegion& region) {
        restart(region);
        return true;
    });
}

// Unlike the other lifecycle calls, `remove` neither wakes the worker nor calls a handler; a batch
// in flight for the region finds no region and stores nothing.
bool OfflineRegionManager::remove(int64_t id) {
    MutexLock lock(m_mutex);
    auto found = std::find_if(m_regions.begin(), m_regions.end(),
                              [id](const OfflineRegion& region) { return region.id == id; });
    if (found == m_regions.end()) return false;
    CacheController::unpinAllLocalDraw(ownerName(id));
    m_regions.erase(found);
    m_index.save(m_regions);
    return true;
}

std::vector<OfflineRegion> OfflineRegionManager::regions() const {
    MutexLock lock(m_mutex);
    return m_regions;
}

bool OfflineRegionManager::find(int64_t id, OfflineRegion* region) const {
    MutexLock lock(m_mutex);
    for (const OfflineRegion& saved : m_regions)
        if (saved.id == id) {
            *region = saved;
            return true;
        }
    return false;
}

OfflineRegion* OfflineRegionManager::regionOf(int64_t id) {
    for (OfflineRegion& region : m_regions)
        if (region.id == id) return &region;
    return nullptr;
}

void OfflineRegionManager::run() {
    int failures = 0;
    // Counts failed batches in a row; one success resets it to zero.
    while (!m_stopping) {
        Batch batch;
        {
            MutexLock lock(m_mutex);
            while (!m_stopping && !nextBatch(&batch)) lock.wait(m_wake);
        }
        // Checked again after the wait, because a stop request ends the wait without a batch.
        if (m_stopping) return;
        // Offline fetches yield to the frames' fetches for up to `kMaxFrameWait` before each
        // batch.
        waitForFrames();
        failures = fetchBatch(batch) ? 0 : failures + 1;
        if (failures > 0) backOff(failures);
    }
}

bool OfflineRegionManager::nextBatch(Batch* batch) {
    for (OfflineRegion& region : m_regions) {
        if (region.state != OfflineRegionState::Downloading) continue;
        // Example: a `quadNum` of 8 gives 32 keys per batch, and a `quadNum` of 0 or less counts
        // as 1, giving 4.
        const size_t size =
            static_cast<size_t>(std::max(1, m_source.m_setting.quadNum)) * kRequestsPerBatch;
        // The first downloading region in list order is served until it is done, so regions
        // download one after another.
        batch->id = region.id;
        batch->first = region.tilesDone;
        batch->keys = RegionTiles(region.definition).keys(region.tilesDone, size);
        if (!batch->keys.empty()) return true;
        // A downloading region with no keys left from `tilesDone` on is finished and saved here,
        // and the loop moves on to the next region; a region with zero tiles ends this way.
        region.state = OfflineRegionState::Done;
        m_index.save(m_regions);
    }
    return false;
}

void OfflineRegionManager::waitForFrames() const {
    const auto until = std::chrono::steady_clock::now() + kMaxFrameWait;
    // Returns on a stop request, once no frame fetch is in flight, or after `kMaxFrameWait` even
    // if fetches are still in flight.
    while (!m_stopping && DataSourceManager::fetchesInFlight() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kFramePoll);
}

void OfflineRegionManager::backOff(int failures) const {
    // Example: 1 failure gives 250 ms, 3 give 1 s, and 6 or more give 250 × 32 = 8 s.
    const auto pause = kFirstBackOff * (1 << std::min(failures - 1, kMaxBackOffDoublings));
    const auto until = std::chrono::steady_clock::now() + pause;
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kFramePoll);
}

bool OfflineRegionManager::fetchBatch(const Batch& batch) {
    // Tiles on disk already (seen by frames, or stored before an interruption)
    // are only pinned; the rest is asked for in one batched request.
    std::vector<int64_t> onDisk;
    std::vector<std::string> wanted;
    for (const std::string& key : batch.keys) {
        // A negative size means the tile is not on disk; `onDisk` keeps the sizes in key order for
        // `storeBatch`.
        onDisk.push_back(CacheController::localDrawSize(cacheKey(key)));
        if (onDisk.back() < 0) wanted.push_back(key);
    }
    ReceivedTiles received;
    // The request runs on a copy of the source, without the manager's lock, so lifecycle calls are
    // not held up by the network.
    ServerDataSource source(m_source);
    if (!wanted.empty()) source.getDrawData(wanted, &received);
    Stored stored;
    OfflineRegion recorded;
    bool recordedChange = false;
    {
        MutexLock lock(m_mutex);
        OfflineRegion* region = regionOf(batch.id);
        // A lifecycle change meanwhile makes the batch moot: nothing is stored.
        if (region != nullptr && region->state == OfflineRegionState::Downloading &&
            region->tilesDone == batch.first) {
            stored = storeBatch(batch, onDisk, received);
            // An incomplete batch leaves `tilesDone` where it was, so the same keys are cut again
            // on the next try; tiles stored this time then count as on disk and are only pinned.
            if (stored.complete) {
                region->tilesDone += batch.keys.size();
                region->bytes += stored.bytes;
                if (region->tilesDone >= region->tilesTotal)
                    region->state = OfflineRegionState::Done;
                m_index.save(m_regions);
                recorded = *region;
                recordedChange = true;
            }
        }
    }
    // The received buffers are freed in every case, including when nothing was stored.
    IDataSource::freeReceived(&received);
    if (recordedChange) report(recorded);
    // `stored` keeps its default of complete when the region changed meanwhile, so a dropped batch
    // counts as a success and causes no error or back-off.
    if (!stored.complete) reportError(batch.id, "tiles could not be fetched or stored; retrying");
    return stored.complete;
}

OfflineRegionManager::Stored OfflineRegionManager::storeBatch(const Batch& batch,
                                                              const std::vector<int64_t>& onDisk,
                                                              const ReceivedTiles& received) {
    Stored stored;
    const std::string owner = ownerName(batch.id);
    for (size_t i = 0; i < batch.keys.size(); ++i) {
        const StringPair pair = cacheKey(batch.keys[i]);
        if (onDisk[i] >= 0) {
            // Pinned first, then looked at again: a tile evicted while the
            // rest of the batch was fetched is fetched on the next try.
            const int64_t size = CacheController::pinLocalDraw(pair, owner) == 0
                                     ? CacheController::localDrawSize(pair)
                                     : -1;
            if (size < 0) stored.complete = false;
            stored.bytes += static_cast<uint64_t>(std::max<int64_t>(0, size));
            continue;
        }
        auto part = received.find(batch.keys[i]);
        // A key missing from the response counts as a failure and is asked for again.
        if (part == received.end()) {
            stored.complete = false;
            continue;
        }
        const char* bytes = part->second.first;
        const int length = part->second.second;
        if (bytes == nullptr) continue;  // the service has no tile here: settled
        K7DataCtg tile;
        if (!tile.setBinaryBounded(bytes, static_cast<size_t>(length))) {
            // A tile the service sends broken would fail every retry: skipped.
            K7D_LOG_WARNING("offline region tile does not decode:", batch.keys[i]);
            continue;
        }
        // Writes the tile and pins it for this owner in one call; a non-zero result marks the
        // batch incomplete.
        if (CacheController::putLocalDrawPinned(pair, LocalCache::createValue(pair), bytes, length,
                                                owner) != 0) {
            stored.complete = false;
            continue;
        }
        // Only tiles written here or found on disk add bytes; skipped and empty tiles add none but
        // still count toward `tilesDone`.
        stored.bytes += static_cast<uint64_t>(length);
    }
    return stored;
}

void OfflineRegionManager::report(const OfflineRegion& region) const {
    if (m_handlers.progress) m_handlers.progress(region);
}

void OfflineRegionManager::reportError(int64_t id, const std::string& message) const {
    K7D_LOG_WARNING("offline region", id, message);
    if (m_handlers.error) m_handlers.error(id, message);
}

}  // namespace qiv
