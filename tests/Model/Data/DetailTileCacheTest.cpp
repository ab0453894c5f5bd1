/*
 * Tests DetailTileCache with a loader that counts what it reads. get never loads on the asking
 * thread: it returns what is already cached and sets pending while its worker still has keys to
 * read. settled polls get until nothing is pending. The tests check that each key is read exactly
 * once, including a key with no file, that the capacity bounds what is kept, and that a returned
 * TileRef keeps its tile alive after eviction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DetailTileCache.h"
#include "K7DataCtg.h"
#include "WaitFor.h"

namespace {

using qiv::DetailTileCache;
using qiv::TileRef;

// A loader that has files for `present` keys and counts the keys it reads.
DetailTileCache::Loader loaderOf(std::vector<std::string> present, std::atomic<int>* reads) {
    return [present, reads](const std::vector<std::string>& keys) {
        std::map<std::string, K7DataCtg*> tiles;
        for (const std::string& key : keys) {
            // Every asked key counts, found or not, so a key remembered as absent shows as one
            // read that never repeats.
            ++*reads;
            for (const std::string& file : present) {
                // A key missing from present is left out of the map; that is how the loader
                // reports a key without a file.
                if (file == key) tiles[key] = new K7DataCtg();
            }
        }
        return tiles;
    };
}

// Asks until nothing is pending; the tiles of the last answer.
std::map<std::string, TileRef> settled(DetailTileCache& cache, const std::vector<std::string>& keys) {
    std::map<std::string, TileRef> tiles;
    bool pending = true;
    EXPECT_TRUE(waitFor([&] {
        tiles = cache.get(keys, &pending);
        return !pending;
    }));
    return tiles;
}

TEST(DetailTileCacheTest, ReadsEachKeyOnceOnTheWorkerAndRemembersKeysWithoutFiles) {
    std::atomic<int> reads{0};
    DetailTileCache cache(loaderOf({"120"}, &reads));
    bool pending = false;
    EXPECT_TRUE(cache.get({"120", "121"}, &pending).empty()) << "nothing is read on the asking thread";
    EXPECT_TRUE(pending);
    const auto tiles = settled(cache, {"120", "121"});
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(tiles.count("120"));
    for (int frame = 0; frame < 5; ++frame) cache.get({"120", "121"}, &pending);
    EXPECT_FALSE(pending);
    // One read for 120 and one for 121, whose missing file is remembered rather than looked for
    // again.
    EXPECT_EQ(reads, 2) << "neither the file nor its absence is read again";
}

TEST(DetailTileCacheTest, KeepsAtMostItsCapacityAndTilesOutliveEviction) {
    std::atomic<int> reads{0};
    DetailTileCache cache(loaderOf({"0", "1", "2"}, &reads), 2);
    const TileRef first = settled(cache, {"0"}).at("0");
    settled(cache, {"1"});
    settled(cache, {"2"});
    EXPECT_NE(first.get(), nullptr) << "a tile held by a frame stays alive";
    EXPECT_EQ(settled(cache, {"0"}).size(), 1u);
    // With capacity 2, the reads are 0, 1, 2 and then 0 again, four in all.
    EXPECT_EQ(reads, 4) << "the evicted key is read again";

    cache.clear();
    settled(cache, {"1"});
    EXPECT_EQ(reads, 5);
}

}  // namespace
