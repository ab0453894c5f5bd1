// Lifecycle changes from several threads while the download worker stores
// batches: the regions stay consistent and no tile keeps a pin of a region
// that let it go. Built into the ThreadSanitizer tree as well.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataSupplyFixture.h"
#include "OfflineRegionManager.h"
#include "RegionTiles.h"

using qiv::CacheController;
using qiv::LatLng;
using qiv::OfflineRegion;
using qiv::OfflineRegionDefinition;
using qiv::OfflineRegionManager;
using qiv::OfflineRegionState;
using qiv::RegionTiles;

TEST(OfflineRegionManagerConcurrencyTest, LifecycleRacingTheWorkerLeavesConsistentRegionsAndPins) {
    DataSupplyFixture supply;
    qiv::ServerDataSource source;
    source.setParams(supply.m_setting, DataSupplyFixture::serviceId(),
                     supply.m_service.account().division, MapServiceFixture::kLocalVersion,
                     MapServiceFixture::kGlobalVersion);
    // The progress handler runs on the download worker while this thread reads the count, hence
    // the atomic.
    std::atomic<int> reports{0};
    OfflineRegionManager::Handlers handlers;
    handlers.progress = [&](const OfflineRegion& region) {
        // No progress report may ever show more tiles done than the region has, even while other
        // threads change its state.
        EXPECT_LE(region.tilesDone, region.tilesTotal);
        ++reports;
    };
    OfflineRegionManager manager(source, supply.m_cache.file("offline/regions.tsv"), handlers);

    OfflineRegionDefinition world;
    world.southWest = LatLng(-85, -180);
    world.northEast = LatLng(85, 179.999);
    world.minLevel = 1;
    world.maxLevel = 3;
    // Both regions cover the same tiles, so every tile stored for one is also a tile of the other
    // and can be pinned by both.
    const int64_t kept = manager.add(world, nullptr);
    const int64_t dropped = manager.add(world, nullptr);
    ASSERT_GT(kept, 0);
    ASSERT_GT(dropped, 0);

    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                const int64_t id = t == 0 ? kept : dropped;
                manager.pause(id);
                manager.resume(id);
                if (i % 5 == 0) manager.cancel(id);
                if (i % 7 == 0) manager.refresh(id);
                manager.regions();
                std::this_thread::yield();
            }
        });
    for (std::thread& thread : threads) thread.join();
    // Removing `dropped` after the threads are joined must release each pin it held.
    ASSERT_TRUE(manager.remove(dropped));
    // The races can leave `kept` paused, canceled or part done, so it is resumed and refreshed to
    // run a download to completion.
    manager.resume(kept);
    manager.refresh(kept);
    ASSERT_TRUE(waitFor([&] {
        OfflineRegion region;
        return manager.find(kept, &region) && region.state == OfflineRegionState::Done;
    }));
    EXPECT_GT(reports.load(), 0);

    // A tile counts as stored when its draw size is non-negative, and such a tile must carry
    // exactly the single pin of `kept`, while an unstored tile carries none.
    for (const std::string& key : RegionTiles(world).keys(0, 1000)) {
        const qiv::StringPair pair = DataSupplyFixture::cacheKey(key);
        const bool stored = CacheController::localDrawSize(pair) >= 0;
        EXPECT_EQ(stored ? 1 : 0, CacheController::localPinCount(pair)) << key;
    }
}
