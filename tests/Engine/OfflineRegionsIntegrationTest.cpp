// Offline regions through the engine's interface, after the kit's own
// start-up against the real map service: a saved region is downloaded into
// the start-up's cache folder and read from there once the service is gone.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DataSourceManager.h"
#include "FileManager.h"
#include "Initializer.h"
#include "KitStart.h"
#include "MapServiceFixture.h"
#include "OfflineRegions.h"
#include "RegionTiles.h"
#include "ScratchDirectory.h"
#include "WaitFor.h"

using qiv::OfflineRegion;
using qiv::OfflineRegionDefinition;
using qiv::OfflineRegions;
using qiv::OfflineRegionState;

namespace {

// The two level-2 tiles north-east of (0, 0), which the sample store holds.
OfflineRegionDefinition northEast() {
    // The definition is built afresh on each call, so the value compared with the reopened region
    // further down is independent of the one that was added; with min and max level both 2, a
    // single level is asked for.
    OfflineRegionDefinition definition;
    definition.name = "north-east";
    definition.southWest = qiv::LatLng(1, 1);
    definition.northEast = qiv::LatLng(60, 100);
    definition.minLevel = 2;
    definition.maxLevel = 2;
    return definition;
}

// A region that find does not know reads as Canceled, so waitFor keeps polling instead of passing
// on a missing region.
OfflineRegionState stateOf(const OfflineRegions& regions, int64_t id) {
    OfflineRegion region;
    return regions.find(id, &region) ? region.state : OfflineRegionState::Canceled;
}

}  // namespace

TEST(OfflineRegionsIntegrationTest, SavedRegionIsKeptInTheStartUpCacheAndReadWithoutTheService) {
    MapServiceFixture service;
    ScratchDirectory cache;
    ASSERT_EQ(0, KitStart::start(KitStart::against(service, 160), cache.path()));

    // The callback locks this mutex, and the test reads progress only under it as well, so reports
    // arriving from another thread cannot race the checks.
    std::mutex mutex;
    std::vector<OfflineRegion> progress;
    int64_t id = 0;
    {
        // The inner scope ends this instance before the checks, so the reopened instance further
        // down can only see what was kept in the cache.
        OfflineRegions regions([&](const OfflineRegion& region) {
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(region);
        });
        ASSERT_TRUE(regions.isReady());
        EXPECT_EQ(2u, regions.estimate(northEast()).tiles);
        std::string error;
        id = regions.add(northEast(), &error);
        ASSERT_GT(id, 0) << error;
        ASSERT_TRUE(waitFor([&] { return stateOf(regions, id) == OfflineRegionState::Done; }));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(OfflineRegionState::Downloading, progress.front().state);
        EXPECT_EQ(OfflineRegionState::Done, progress.back().state);
        EXPECT_EQ(2u, progress.back().tilesDone);
        EXPECT_GT(progress.back().bytes, 0u);
    }
    // Here 0 means the region list exists in the start-up's cache folder.
    EXPECT_EQ(0, qiv::FileManager::isExist(cache.file("offline/regions.tsv"), nullptr));

    // With the service stopped, nothing read from here on can come from the network.
    ASSERT_EQ(0, service.stop());
    OfflineRegions reopened;
    ASSERT_EQ(1u, reopened.regions().size());
    EXPECT_EQ(northEast(), reopened.regions()[0].definition);
    EXPECT_EQ(OfflineRegionState::Done, reopened.regions()[0].state);

    // A data source built from the same start-up parameters must answer every key that RegionTiles
    // lists for the region, so each answer comes from the cache.
    const auto startup = qiv::Initializer::current();
    qiv::DataSourceManager offline(1);
    offline.setInitParams(1, startup->setting, startup->cid, startup->div, startup->lVersion,
                          startup->gVersion);
    for (const std::string& key : qiv::RegionTiles(northEast()).keys(0, 10))
        EXPECT_NE(nullptr, offline.getData(key)) << key;
}
