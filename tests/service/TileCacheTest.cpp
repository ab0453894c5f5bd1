/*
 * Tests TileCache on top of a read-only TileStore. Each test gets a fresh folder holding a
 * SampleTiles store of the level-2 keys. The tests build caches with a byte budget and check
 * several behaviours: a tile is loaded once and shared, damaged bytes raise an error, least
 * recently used tiles are evicted, concurrent gets return correct tiles, and lookups of absent
 * keys stay within their memory share.
 */
#include "Gzip.h"
#include "SampleTiles.h"
#include "TileCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

using namespace tolkmaps::service;

namespace {

class TileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tolkmaps-cache-XXXXXX";
        m_folder = mkdtemp(folder);
        SampleTiles::writeStore(m_folder + "/tiles.sqlite", "svc", "g", "l", SampleTiles::keysOfLevel(2), 2, 10);
        // The fixture opens the store read only, as the service would, and every cache in this
        // file reads from this one store.
        m_store = std::make_unique<TileStore>(m_folder + "/tiles.sqlite", TileStore::Mode::ReadOnly);
    }
    void TearDown() override {
        // The store is closed before its folder is deleted, so the database file is no longer in
        // use when it is removed.
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::string m_folder;
    std::unique_ptr<TileStore> m_store;
};

TEST_F(TileCacheTest, ServesTheStoredBytesAndTheirGzipSegment) {
    TileCache cache(*m_store, 1 << 20, 6);
    auto tile = cache.get("12");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->record, m_store->tile("12"));
    // The cached gzip segment must stand on its own: joined alone, it decompresses back to exactly
    // the stored record.
    EXPECT_EQ(Gzip::decompress(Gzip::join({&tile->gzip})), tile->record);
    EXPECT_EQ(cache.get("12"), tile);  // the same entry, not a new load
    // The fixture holds only level-2 keys, so the four-digit key is absent and get returns an
    // empty pointer instead of throwing.
    EXPECT_FALSE(cache.get("0000"));
}

TEST_F(TileCacheTest, ADamagedStoredTileIsAnErrorNotAMissingTile) {
    // Written behind the store's back: the store itself refuses such bytes.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((m_folder + "/tiles.sqlite").c_str(), &database), SQLITE_OK);
    // Tile 12 is overwritten directly with bytes that are not a valid record, bypassing putTile,
    // which would refuse them.
    ASSERT_EQ(sqlite3_exec(database, "UPDATE tiles SET data = x'63746705' WHERE quad = '12'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    TileCache cache(*m_store, 1 << 20, 6);
    EXPECT_THROW(cache.get("12"), TileStoreError);
    // A second get must load the tile again and throw again. A failed load must not be kept as an
    // empty entry that later reads as missing.
    EXPECT_THROW(cache.get("12"), TileStoreError) << "a damaged tile is not remembered as absent";
    // Other tiles in the same store stay readable after a neighbour's failure.
    EXPECT_TRUE(cache.get("13"));
}

TEST_F(TileCacheTest, LeastRecentlyUsedTilesLeaveWhenTheBudgetIsExceeded) {
    const size_t oneTile = m_store->tile("00")->size();
    TileCache cache(*m_store, 3 * oneTile, 6);  // room for about one tile and its segment
    auto first = cache.get("00");
    // Loading tile 01 pushes the total past the budget of three tile sizes, so tile 00, used less
    // recently, is evicted.
    auto second = cache.get("01");
    EXPECT_NE(cache.get("01"), nullptr);
    EXPECT_NE(cache.get("00"), first);  // evicted, loaded again
    EXPECT_EQ(cache.get("00")->record, first->record);
}

TEST_F(TileCacheTest, ManyThreadsGetConsistentTiles) {
    // The budget holds only about four tiles, so the threads keep evicting entries while other
    // threads read them. Each get is compared with the bytes SampleTiles generates for that key.
    TileCache cache(*m_store, 4 * m_store->tile("00")->size(), 1);
    const auto keys = SampleTiles::keysOfLevel(2);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Multiplying by 7 and adding the thread number spreads the threads over different
                // keys, so loads, hits and evictions interleave.
                const std::string& key = keys[(i * 7 + t) % keys.size()];
                auto tile = cache.get(key);
                if (!tile || tile->record != SampleTiles::tile(key, 2, 10)) ++wrong;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

// A quad key of level 20 made from `n`, none of which the store holds.
std::string deepKey(size_t n) {
    std::string key(20, '0');
    // The digits are the base-4 form of n, most significant first, padded with zeros on the left.
    // For example, 6 gives eighteen zeros followed by "12".
    for (size_t digit = 0; digit < key.size(); ++digit, n /= 4) key[key.size() - 1 - digit] = static_cast<char>('0' + n % 4);
    return key;
}

TEST_F(TileCacheTest, KeysTheStoreLacksNeitherEvictTilesNorOutgrowTheirShareOfTheBudget) {
    const size_t budget = 4u << 20;
    TileCache cache(*m_store, budget, 6);
    std::vector<std::shared_ptr<const TileCache::Tile>> tiles;
    for (const std::string& key : SampleTiles::keysOfLevel(2)) tiles.push_back(cache.get(key));

    // uordblks counts the heap bytes in use. The growth is clamped at zero, so a shrinking heap
    // cannot wrap the unsigned difference.
    const size_t heapBefore = mallinfo2().uordblks;
    const size_t absentKeys = 64 * 1024;
    // Together, 65536 absent keys would outgrow the absent-key share unless the cache limits what
    // it remembers about them.
    for (size_t i = 0; i < absentKeys; ++i) ASSERT_FALSE(cache.get(deepKey(i)));
    const size_t heapAfter = mallinfo2().uordblks;
    // The absent keys' share, with room for the allocator's own rounding.
    EXPECT_LT(heapAfter - std::min(heapAfter, heapBefore), 2 * budget / TileCache::kAbsentShare)
        << "bytes taken by " << absentKeys << " absent keys";

    const auto keys = SampleTiles::keysOfLevel(2);
    // Every level-2 tile must still be the exact pointer fetched before, so the absent lookups
    // evicted none of the real tiles.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(cache.get(keys[i]), tiles[i]) << "tile " << keys[i] << " was evicted";
}

}  // namespace
