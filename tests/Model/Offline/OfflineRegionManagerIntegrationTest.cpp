/*
 * Runs `OfflineRegionManager` against the fixture's local map service and disk cache, and checks
 * how downloads end up on disk and in the manager. `open` builds a fresh data source and a manager
 * that keeps its region index in the cache folder. It can route progress and error reports, which
 * the download worker calls from its own thread, into a mutex-guarded `Reports`. The helpers poll
 * region states, count the keys the service was asked for and list the region keys the service
 * really stores. Together these let the tests cover full downloads, restarts, pause, waiting on
 * frame fetches, data version changes, the disk budget and pins shared by overlapping regions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "DataSupplyFixture.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "K7DataTile.h"
#include "OfflineRegionManager.h"
#include "RegionTiles.h"

using qiv::CacheController;
using qiv::DataSourceManager;
using qiv::LatLng;
using qiv::OfflineRegion;
using qiv::OfflineRegionDefinition;
using qiv::OfflineRegionManager;
using qiv::OfflineRegionState;
using qiv::RegionTiles;

namespace {

// Every region built here has the same name; only the box and the level range vary.
OfflineRegionDefinition box(double south, double west, double north, double east, int minLevel,
                            int maxLevel) {
    OfflineRegionDefinition definition;
    definition.name = "test region";
    definition.southWest = LatLng(south, west);
    definition.northEast = LatLng(north, east);
    definition.minLevel = minLevel;
    definition.maxLevel = maxLevel;
    return definition;
}

// The whole world at levels 1 to 3: 84 tiles, of which the sample store
// holds the 16 of level 2; the rest are answered as having no tile.
const OfflineRegionDefinition kWorld = box(-85, -180, 85, 179.999, 1, 3);
// Two level-2 tiles north-east of (0, 0), and their 6 children at level 3.
const OfflineRegionDefinition kNorthEast = box(1, 1, 60, 100, 2, 2);

class OfflineRegionManagerIntegrationTest : public ::testing::Test {
protected:
    // Everything one manager reported.
    struct Reports {
        std::mutex mutex;
        std::vector<OfflineRegion> progress;
        std::vector<std::string> errors;
    };

    // Each call makes a new data source set to `version` (the local version unless given), so a
    // test can reopen the same index file as a second manager or under another data version.
    // Handlers are set only when `reports` is given.
    std::unique_ptr<OfflineRegionManager> open(
        Reports* reports = nullptr,
        const std::string& version = MapServiceFixture::kLocalVersion) const {
        qiv::ServerDataSource source;
        source.setParams(m_supply.m_setting, DataSupplyFixture::serviceId(),
                         m_supply.m_service.account().division, version,
                         MapServiceFixture::kGlobalVersion);
        OfflineRegionManager::Handlers handlers;
        if (reports) {
            // Both handlers lock the mutex because the worker calls them while the test thread may
            // be reading the same vectors.
            handlers.progress = [reports](const OfflineRegion& region) {
                std::lock_guard<std::mutex> lock(reports->mutex);
                reports->progress.push_back(region);
            };
            handlers.error = [reports](int64_t, const std::string& message) {
                std::lock_guard<std::mutex> lock(reports->mutex);
                reports->errors.push_back(message);
            };
        }
        return std::unique_ptr<OfflineRegionManager>(new OfflineRegionManager(
            source, m_supply.m_cache.file("offline/regions.tsv"), handlers));
    }
    // `EXPECT_TRUE` rather than an assertion, so a missing region is recorded as a failure and a
    // default region is returned, letting the callers keep going.
    static OfflineRegion regionOf(const OfflineRegionManager& manager, int64_t id) {
        OfflineRegion region;
        EXPECT_TRUE(manager.find(id, &region)) << id;
        return region;
    }
    // Polls the manager through `waitFor` until the region reaches `state`.
    static bool reaches(const OfflineRegionManager& manager, int64_t id, OfflineRegionState state) {
        return waitFor([&] { return regionOf(manager, id).state == state; });
    }
    // How often each key was asked of the service.
    std::map<std::string, int> requestCounts() const {
        std::map<std::string, int> counts;
        for (const auto& request : m_supply.tileRequests())
            for (const std::string& key : request) ++counts[key];
        return counts;
    }
    // Waits until the service logged requests for `keys` keys in all.
    bool requestedKeys(size_t keys) const {
        // Compares with `>=`, so it returns once at least `keys` keys were asked in all, whichever
        // keys they were.
        return waitFor([&] {
            size_t total = 0;
            for (const auto& request : requestCounts())
                total += static_cast<size_t>(request.second);
            return total >= keys;
        });
    }
    bool stored(const std::string& key) const {
        const auto& keys = m_supply.m_service.storedQuadKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The region's keys the store has a tile for, and their bytes.
    std::vector<std::string> storedKeysOf(const OfflineRegionDefinition& definition,
                                          uint64_t* bytes = nullptr) const {
        std::vector<std::string> keys;
        for (const std::string& key : RegionTiles(definition).keys(0, 100000))
            if (stored(key)) keys.push_back(key);
        if (bytes) {
            *bytes = 0;
            // `bytes` is the sum of the stored tile sizes, which is what the manager's `bytes` of
            // a completed region is compared with.
            for (const std::string& key : keys) *bytes += m_supply.m_service.storedTile(key).size();
        }
        return keys;
    }
    static int pins(const std::string& key) {
        return CacheController::localPinCount(DataSupplyFixture::cacheKey(key));
    }

    DataSupplyFixture m_supply;
};

}  // namespace

TEST_F(OfflineRegionManagerIntegrationTest, RegionDownloadsToDoneAndIsDrawnWithoutTheService) {
    Reports reports;
    auto manager = open(&reports);
    // The estimate is taken before anything is downloaded.
    const OfflineRegionManager::Estimate estimate = OfflineRegionManager::estimate(kNorthEast);
    EXPECT_EQ(RegionTiles(kNorthEast).count(), estimate.tiles);
    EXPECT_EQ(estimate.tiles * OfflineRegionManager::kDefaultTileBytes, estimate.bytes)
        << "an empty disk cache has no mean tile size: the constant is used";

    std::string error;
    const int64_t id = manager->add(kNorthEast, &error);
    ASSERT_GT(id, 0) << error;
    ASSERT_TRUE(reaches(*manager, id, OfflineRegionState::Done))
        << m_supply.m_service.serverOutput();

    uint64_t bytes = 0;
    // `tilesTotal` and `tilesDone` count every key of the region, but the byte sum covers only the
    // keys the service actually stores.
    const std::vector<std::string> inside = storedKeysOf(kNorthEast, &bytes);
    ASSERT_FALSE(inside.empty());
    const OfflineRegion done = regionOf(*manager, id);
    EXPECT_EQ(estimate.tiles, done.tilesTotal);
    EXPECT_EQ(done.tilesTotal, done.tilesDone);
    EXPECT_EQ(bytes, done.bytes);
    EXPECT_EQ(MapServiceFixture::kLocalVersion, done.dataVersion);
    {
        std::lock_guard<std::mutex> lock(reports.mutex);
        ASSERT_FALSE(reports.progress.empty());
        // Progress reports must never go backwards, and the last one must show the region done.
        for (size_t i = 1; i < reports.progress.size(); ++i)
            EXPECT_LE(reports.progress[i - 1].tilesDone, reports.progress[i].tilesDone) << i;
        EXPECT_EQ(OfflineRegionState::Done, reports.progress.back().state);
        EXPECT_TRUE(reports.errors.empty());
    }
    // Each stored tile of a single region carries exactly one pin.
    for (const std::string& key : inside) EXPECT_EQ(1, pins(key)) << key;

    // A tile outside the region, fetched as a frame does, is an ordinary entry.
    std::string outside;
    // Picks a level-2 tile, with a two-character key, that the service stores but the region does
    // not cover.
    for (const std::string& key : m_supply.m_service.storedQuadKeys())
        if (key.size() == 2 && std::find(inside.begin(), inside.end(), key) == inside.end())
            outside = key;
    ASSERT_FALSE(outside.empty());
    {
        // A one-worker frame manager fetches `outside` into memory and also onto disk like any
        // ordinary tile; it is destroyed at the end of the block.
        DataSourceManager frames(1);
        m_supply.configure(frames);
        frames.getDataRequest({outside});
        ASSERT_TRUE(waitFor([&] { return frames.inMemory(outside); }));
    }
    // A disk cache squeezed to nothing keeps only the region's tiles.
    CacheController::setSize(0);
    // A nonzero `isExist` result is read here as "no file", so the unpinned `outside` tile has
    // been evicted while the pinned ones stay.
    EXPECT_NE(qiv::FileManager::isExist(m_supply.tileFile(outside), nullptr), 0);

    // The manager is destroyed and the service stopped, and memory is cleared, so each tile below
    // can only come from the disk cache.
    manager.reset();
    ASSERT_EQ(0, m_supply.m_service.stop());
    CacheController::clearMemory();
    DataSourceManager offline(1);
    m_supply.configure(offline);
    for (const std::string& key : inside) {
        const qiv::TileRef tile = offline.getData(key);
        ASSERT_NE(nullptr, tile) << key;
        EXPECT_EQ(key, K7DataTile::quadKey(tile.get()));
    }
    EXPECT_EQ(nullptr, offline.getData(outside));
}

TEST_F(OfflineRegionManagerIntegrationTest, InterruptedDownloadResumesWithoutFetchingAgain) {
    const uint64_t total = RegionTiles(kWorld).count();
    int64_t id = 0;
    uint64_t doneBeforeStop = 0;
    {
        Reports reports;
        auto manager = open(&reports);
        id = manager->add(kWorld, nullptr);
        ASSERT_GT(id, 0);
        // quad_num 4: batches of 16 keys. Stop once two batches are recorded.
        ASSERT_TRUE(waitFor([&] { return regionOf(*manager, id).tilesDone >= 32; }));
        manager.reset();
        std::lock_guard<std::mutex> lock(reports.mutex);
        // The last report is read after `reset`, so no further report can arrive while it is
        // taken.
        doneBeforeStop = reports.progress.back().tilesDone;
    }
    ASSERT_LT(doneBeforeStop, total) << "the download must be stopped half-way for this test";
    auto reopened = open();
    // The reopened manager reads the saved index and must start from at least the progress that
    // was reported.
    EXPECT_GE(regionOf(*reopened, id).tilesDone, doneBeforeStop) << "progress was recorded";
    ASSERT_TRUE(reaches(*reopened, id, OfflineRegionState::Done));
    EXPECT_EQ(total, regionOf(*reopened, id).tilesDone);

    // Counting covers both managers: every key of the region, including those without a tile, is
    // asked exactly once, so nothing done before the stop is fetched again.
    ASSERT_TRUE(requestedKeys(total));
    const std::map<std::string, int> counts = requestCounts();
    EXPECT_EQ(total, counts.size());
    for (const auto& key : counts) EXPECT_EQ(1, key.second) << key.first << " was fetched again";
    uint64_t bytes = 0;
    for (const std::string& key : storedKeysOf(kWorld, &bytes)) EXPECT_EQ(1, pins(key)) << key;
    EXPECT_EQ(bytes, regionOf(*reopened, id).bytes);
}

TEST_F(OfflineRegionManagerIntegrationTest, PausedRegionWaitsAndResumesToDone) {
    auto manager = open();
    // Pausing straight after `add` must succeed; the tiles done by that moment are kept as the
    // baseline.
    const int64_t id = manager->add(kWorld, nullptr);
    ASSERT_TRUE(manager->pause(id));
    EXPECT_FALSE(manager->pause(id)) << "a paused region cannot be paused again";
    const uint64_t paused = regionOf(*manager, id).tilesDone;
    EXPECT_EQ(OfflineRegionState::Paused, regionOf(*manager, id).state);
    {
        // A second manager on the same index file, while the first is still alive, reads the saved
        // paused state.
        auto reopened = open();  // a paused region stays paused across a restart
        EXPECT_EQ(OfflineRegionState::Paused, regionOf(*reopened, id).state);
    }
    EXPECT_EQ(paused, regionOf(*manager, id).tilesDone) << "nothing is stored while paused";
    ASSERT_TRUE(manager->resume(id));
    ASSERT_TRUE(reaches(*manager, id, OfflineRegionState::Done));
    EXPECT_EQ(RegionTiles(kWorld).count(), regionOf(*manager, id).tilesDone);
}

TEST_F(OfflineRegionManagerIntegrationTest, DownloadWaitsWhileFrameFetchesAreInFlight) {
    const std::string frameKey = storedKeysOf(kNorthEast).front();
    auto manager = open();
    int64_t id = 0;
    {
        // A manager without workers keeps its fetch queued: its key stays in flight.
        DataSourceManager frames(0);
        m_supply.configure(frames);
        frames.getDataRequest({frameKey});
        ASSERT_TRUE(DataSourceManager::fetchesInFlight());
        id = manager->add(kNorthEast, nullptr);
        // The download yields up to 2 s a batch to frame fetches: nothing is
        // asked of the service within the first second.
        EXPECT_FALSE(
            waitFor([&] { return !m_supply.tileRequests().empty(); }, std::chrono::seconds(1)));
        EXPECT_EQ(0u, regionOf(*manager, id).tilesDone);
    }
    // Destroying `frames` at the end of the block ends its fetch, and the download can then go on
    // to done.
    EXPECT_FALSE(DataSourceManager::fetchesInFlight());
    ASSERT_TRUE(reaches(*manager, id, OfflineRegionState::Done));
}

TEST_F(OfflineRegionManagerIntegrationTest,
       VersionChangeMarksRegionsOutdatedAndRefreshFetchesAgain) {
    const std::vector<std::string> inside = storedKeysOf(kNorthEast);
    int64_t id = 0;
    {
        auto manager = open();
        id = manager->add(kNorthEast, nullptr);
        ASSERT_TRUE(reaches(*manager, id, OfflineRegionState::Done));
    }
    // The first download's requests must all be logged before the counts are compared after the
    // refresh.
    ASSERT_TRUE(requestedKeys(RegionTiles(kNorthEast).count()));
    // Start-up found other tile data: it empties the disk cache, and the
    // regions saved for the old data are outdated.
    CacheController::clearLocalDraw();
    {
        // Opening with a version other than `kLocalVersion` marks the saved region outdated.
        auto newer = open(nullptr, "20270101");
        EXPECT_EQ(OfflineRegionState::Outdated, regionOf(*newer, id).state);
    }
    // Reopened with the original version, the region stays outdated, since that state is now saved
    // in the index.
    auto manager = open();
    EXPECT_EQ(OfflineRegionState::Outdated, regionOf(*manager, id).state)
        << "outdated stays recorded until the region is refreshed";
    ASSERT_TRUE(manager->refresh(id));
    ASSERT_TRUE(reaches(*manager, id, OfflineRegionState::Done));
    // The refresh asks each key a second time, yet each stored tile still has one pin, not two.
    ASSERT_TRUE(requestedKeys(2 * RegionTiles(kNorthEast).count()));
    for (const std::string& key : inside) {
        EXPECT_EQ(2, requestCounts()[key]) << key;
        EXPECT_EQ(1, pins(key)) << key;
    }
}

TEST_F(OfflineRegionManagerIntegrationTest, RegionOverTheBudgetIsRefusedBeforeAnyDownload) {
    auto manager = open();
    std::string error;
    // One byte below the estimate is enough for `add` to refuse and return -1.
    manager->setDiskBudget(OfflineRegionManager::estimate(kNorthEast).bytes - 1);
    EXPECT_EQ(-1, manager->add(kNorthEast, &error));
    EXPECT_NE(std::string::npos, error.find("budget")) << error;
    // A box whose south is above its north is refused with a message about the south-west corner,
    // even with the budget still set.
    EXPECT_EQ(-1, manager->add(box(10, 0, 5, 1, 3, 4), &error)) << "south of north";
    EXPECT_NE(std::string::npos, error.find("south-west")) << error;
    EXPECT_TRUE(manager->regions().empty());

    // A budget of 0 lifts the limit, as the next `add` succeeds.
    manager->setDiskBudget(0);
    const int64_t first = manager->add(kNorthEast, &error);
    ASSERT_GT(first, 0) << error;
    ASSERT_TRUE(reaches(*manager, first, OfflineRegionState::Done));
    ASSERT_TRUE(requestedKeys(RegionTiles(kNorthEast).count()));
    const size_t requestsBefore = m_supply.tileRequests().size();

    // The budget holds what saved regions keep plus the new region's estimate.
    const uint64_t needed =
        regionOf(*manager, first).bytes + OfflineRegionManager::estimate(kWorld).bytes;
    manager->setDiskBudget(needed - 1);
    EXPECT_EQ(-1, manager->add(kWorld, &error));
    EXPECT_NE(std::string::npos, error.find("budget")) << error;
    EXPECT_EQ(1u, manager->regions().size());
    // No request is added, so a refused region fetches nothing.
    EXPECT_EQ(requestsBefore, m_supply.tileRequests().size()) << "nothing was fetched for it";
    manager->setDiskBudget(needed);
    EXPECT_GT(manager->add(kWorld, &error), 0) << error;
}

TEST_F(OfflineRegionManagerIntegrationTest, SharedTilesStayPinnedUntilTheirLastRegionGoes) {
    auto manager = open();
    const int64_t world = manager->add(kWorld, nullptr);
    const int64_t northEast = manager->add(kNorthEast, nullptr);
    ASSERT_TRUE(reaches(*manager, world, OfflineRegionState::Done));
    ASSERT_TRUE(reaches(*manager, northEast, OfflineRegionState::Done));
    const std::vector<std::string> shared = storedKeysOf(kNorthEast);
    // Tiles of `kNorthEast` also lie in `kWorld`, so each carries one pin per region.
    for (const std::string& key : shared) EXPECT_EQ(2, pins(key)) << key;

    ASSERT_TRUE(manager->remove(world));
    // Removing the same region twice fails the second time.
    EXPECT_FALSE(manager->remove(world));
    // With the cache squeezed to nothing, tiles that only `world` pinned lose their pin and their
    // file, while shared tiles keep one pin and stay on disk.
    CacheController::setSize(0);
    for (const std::string& key : storedKeysOf(kWorld)) {
        const bool isShared = std::find(shared.begin(), shared.end(), key) != shared.end();
        EXPECT_EQ(isShared ? 1 : 0, pins(key)) << key;
        EXPECT_EQ(isShared, qiv::FileManager::isExist(m_supply.tileFile(key), nullptr) == 0) << key;
    }

    ASSERT_TRUE(manager->cancel(northEast));
    EXPECT_EQ(OfflineRegionState::Canceled, regionOf(*manager, northEast).state);
    // Canceling resets the done count to 0 and drops the region's pins; with the cache size still
    // 0, the freed files are gone as well.
    EXPECT_EQ(0u, regionOf(*manager, northEast).tilesDone);
    for (const std::string& key : shared) {
        EXPECT_EQ(0, pins(key)) << key;
        EXPECT_NE(0, qiv::FileManager::isExist(m_supply.tileFile(key), nullptr)) << key;
    }
}
