/*
 * Exercises the static CacheController through a fixture that points its settings at a scratch
 * directory, sets service id "S", builds the directories, enables the disk cache and sets a 1 MiB
 * limit before each test. The memory tests cover least-recently-used eviction, shared ownership of
 * tile records and capacity growth. The disk tests store and read tiles through putLocalDraw and
 * getLocalDraw, rebuild the index after a simulated restart, and drop tiles that fail to decode.
 * They also evict by byte limit and store the single global data file. TearDown empties memory,
 * disables the cache and forgets the disk index, because that static state would otherwise carry
 * into the next test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CacheController.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "K7DataQak.h"
#include "ScratchDirectory.h"
#include "TileBytes.h"

using qiv::CacheController;
using qiv::FileManager;
using qiv::LocalCache;
using qiv::StringPair;

namespace {

// Counts CountedTile destructions; SetUp resets it so each test counts from zero.
int g_destroyed = 0;

// A tile record that counts its destruction.
class CountedTile : public K7DataCtg {
public:
    // Lets a test tell when the last shared_ptr to a tile has gone, rather than only when the
    // cache dropped its own reference.
    ~CountedTile() override { ++g_destroyed; }
};

std::string quadKeyOf(const K7DataCtg* tile) {
    auto* head = tile->getContents<K7DataCtg>(0);
    K7DataQak* key = head != nullptr ? head->getContents<K7DataQak>(0) : nullptr;
    return key != nullptr ? key->getContents() : "<none>";
}

// FileManager::isExist returns 0 when the path exists; the type output is not wanted here.
bool exists(const std::string& path) { return FileManager::isExist(path, nullptr) == 0; }

class CacheControllerTest : public ::testing::Test {
protected:
    // CacheController keeps its settings, service id, index and memory cache as static members, so
    // every test starts by reassigning them. The settings and id are set before createDirs,
    // setEnabled and setSize run.
    void SetUp() override {
        g_destroyed = 0;
        CacheController::m_setting.cacheDir = m_dir.path();
        CacheController::m_setting.localPath = "/tiles/local";
        CacheController::m_setting.globalPath = "/global/";
        CacheController::m_setting.globalDataExt = ".gdat";
        CacheController::m_cid = "S";
        CacheController::createDirs();
        CacheController::setEnabled(true);
        // 1 << 20 is 1,048,576 bytes, far above a few test tiles, so nothing is evicted unless a
        // test lowers the limit.
        CacheController::setSize(1 << 20);
    }
    // forget drops only the in-memory disk index, so the next test's createDirs rebuilds it from
    // the new scratch directory.
    void TearDown() override {
        CacheController::clearMemory();
        CacheController::setEnabled(false);
        CacheController::m_localCache.forget();
    }

    // The value passed alongside the key is its relative tile path, for example "4/S/0123" for
    // quad key "0123".
    int putTile(const std::string& quadKey, const std::string& bytes) {
        StringPair key{"S", quadKey};
        return CacheController::putLocalDraw(key, LocalCache::createValue(key), bytes.data(),
                                             static_cast<int>(bytes.size()));
    }
    // The tile's bytes from disk, or "<miss>".
    std::string getTile(const std::string& quadKey) {
        // getLocalDraw allocates the buffer on a hit, and this helper frees it with delete[] after
        // copying the bytes.
        StringPair key{"S", quadKey};
        char* buffer = nullptr;
        int length = 0;
        if (CacheController::getLocalDraw(key, LocalCache::createValue(key), buffer, &length) != 0) {
            return "<miss>";
        }
        std::string bytes(buffer, length);
        delete[] buffer;
        return bytes;
    }
    // For "1302" this yields <scratch>/tiles/local/4/S/1302/local.dat.
    std::string tileFile(const std::string& quadKey) {
        return m_dir.path() + "/tiles/local/" + LocalCache::createValue({"S", quadKey}) + "/local.dat";
    }
    // The global file is cacheDir + globalPath + the service id + globalDataExt.
    std::string globalFile() { return m_dir.path() + "/global/S.gdat"; }

    ScratchDirectory m_dir;
};

} // namespace

// Trace, assuming capacity is at least 3: keys "0" to capacity-1 fill the cache, and reading "1"
// makes it the most recent. "extra" then evicts "0", which survives through held, and "extra2"
// evicts "2", so the count is 1. Resetting held gives 2. clearMemory later frees the remaining
// capacity-1 entries, giving capacity+2.
TEST_F(CacheControllerTest, MemoryCacheKeepsTheMostRecentTilesAndHoldersKeepEvictedOnes) {
    const int capacity = CacheController::memoryCapacity();
    qiv::TileRef held = std::make_shared<CountedTile>();
    CacheController::putMemory({"S", "0"}, held);
    for (int i = 1; i < capacity; ++i) {
        CacheController::putMemory({"S", std::to_string(i)}, std::make_shared<CountedTile>());
    }
    qiv::TileRef second;
    ASSERT_EQ(0, CacheController::getMemory({"S", "1"}, second));  // now the most recent
    CacheController::putMemory({"S", "extra"}, std::make_shared<CountedTile>());
    CacheController::putMemory({"S", "extra2"}, std::make_shared<CountedTile>());
    EXPECT_FALSE(CacheController::existMemory({"S", "0"}));
    EXPECT_FALSE(CacheController::existMemory({"S", "2"}));
    EXPECT_TRUE(CacheController::existMemory({"S", "1"}));
    EXPECT_EQ(1, g_destroyed) << "an evicted tile lives while someone holds it";
    held.reset();
    EXPECT_EQ(2, g_destroyed);

    // putMemory on a key already cached keeps the cached record and returns it, so offered stays
    // owned only by this test.
    auto offered = std::make_shared<CountedTile>();
    EXPECT_EQ(second, CacheController::putMemory({"S", "1"}, offered))
        << "a tile cached under the key stays; the caller gets it";
    CacheController::eraseMemory({"S", "1"});
    EXPECT_EQ(2, g_destroyed) << "erasing drops only the cache's reference";
    second.reset();
    EXPECT_EQ(3, g_destroyed);
    CacheController::clearMemory();
    EXPECT_EQ(capacity + 2, g_destroyed) << "every tile is destroyed once nobody holds it";
    offered.reset();
    EXPECT_EQ(capacity + 3, g_destroyed);
    CacheController::putMemory({"S", "x"}, std::make_shared<CountedTile>());
    EXPECT_TRUE(CacheController::existMemory({"S", "x"})) << "clearing keeps the capacity";
}

// reserveMemory grows the capacity to the requested count, never below the current one, and
// returns false when the request exceeds MAX_CAPACITY, clamping to that bound instead.
TEST_F(CacheControllerTest, MemoryCacheGrowsToAViewsNeedUpToItsBound) {
    const int initial = CacheController::memoryCapacity();
    EXPECT_TRUE(CacheController::reserveMemory(initial - 1));
    EXPECT_EQ(CacheController::memoryCapacity(), initial) << "never shrinks";
    EXPECT_TRUE(CacheController::reserveMemory(initial + 100));
    EXPECT_EQ(CacheController::memoryCapacity(), initial + 100);
    EXPECT_FALSE(CacheController::reserveMemory(qiv::MemoryCache::MAX_CAPACITY + 1));
    EXPECT_EQ(CacheController::memoryCapacity(), qiv::MemoryCache::MAX_CAPACITY);
    // The capacity is static, so it is restored for the tests that follow.
    CacheController::setMemoryCapacity(initial);
}

// A null record stored in memory reads as a miss with -1, and the read removes the entry.
TEST_F(CacheControllerTest, MemoryEntryWithoutRecordIsAMissAndIsDropped) {
    CacheController::putMemory({"S", "0"}, nullptr);
    qiv::TileRef found;
    EXPECT_EQ(-1, CacheController::getMemory({"S", "0"}, found));
    EXPECT_FALSE(CacheController::existMemory({"S", "0"}));
}

// While disabled, every disk put and get returns -1 and writes no file, even for data stored while
// the cache was enabled.
TEST_F(CacheControllerTest, DisabledDiskCacheStoresAndAnswersNothing) {
    CacheController::setEnabled(false);
    std::string bytes = tileBytes("0123");
    EXPECT_EQ(-1, putTile("0123", bytes));
    EXPECT_FALSE(exists(tileFile("0123")));
    EXPECT_EQ(-1, CacheController::putLocalGlobal("g", 1));
    EXPECT_FALSE(exists(globalFile()));

    CacheController::setEnabled(true);
    ASSERT_EQ(0, putTile("0123", bytes));
    ASSERT_EQ(0, CacheController::putLocalGlobal("g", 1));
    CacheController::setEnabled(false);
    EXPECT_EQ("<miss>", getTile("0123"));
    char* buffer = nullptr;
    int length = 0;
    EXPECT_EQ(-1, CacheController::getLocalGlobal(buffer, &length));
}

// The tile lands at length/service/key below localPath; after forget, createDirs rebuilds the
// index from the files on disk.
TEST_F(CacheControllerTest, TilesSurviveARestartAndAreIndexedByTheirPath) {
    std::string bytes = tileBytes("1302");
    ASSERT_EQ(0, putTile("1302", bytes));
    EXPECT_TRUE(exists(m_dir.path() + "/tiles/local/4/S/1302/local.dat"));

    CacheController::m_localCache.forget();  // a new process knows nothing
    CacheController::createDirs();
    EXPECT_TRUE(CacheController::m_localCache.exist({"S", "1302"}));
    EXPECT_EQ(bytes, getTile("1302"));
}

// Each case first stores a good tile, then overwrites its file with damaged bytes.
// getLocalDrawRecord must then return -1, leave the record null, delete the file and drop the
// index entry, while other tiles stay untouched.
TEST_F(CacheControllerTest, CachedTileDecodesOrIsDropped) {
    std::string good = tileBytes("1302");
    qiv::TileRef record;
    ASSERT_EQ(0, putTile("1302", good));
    ASSERT_EQ(0, CacheController::getLocalDrawRecord({"S", "1302"}, "4/S/1302", record));
    EXPECT_EQ("1302", quadKeyOf(record.get()));

    std::string longer = good;
    // Byte 3 is replaced with the whole file's size.
    longer[3] = static_cast<char>(good.size());  // claims more than the file holds
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 2)},
        {"header only", good.substr(0, 3)},
        {"length past the end", longer},
        {"child runs past its parent", std::string("ctg\x05qak\x09" "abc", 11)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, putTile("2031", good));
        std::ofstream(tileFile("2031"), std::ios::binary | std::ios::trunc) << c.bytes;
        record.reset();
        EXPECT_EQ(-1, CacheController::getLocalDrawRecord({"S", "2031"}, "4/S/2031", record)) << c.name;
        EXPECT_EQ(nullptr, record) << c.name;
        EXPECT_FALSE(exists(tileFile("2031"))) << c.name << ": the file is dropped";
        EXPECT_EQ("<miss>", getTile("2031")) << c.name;
    }
    EXPECT_EQ(good, getTile("1302")) << "other tiles stay";
}

// The limit holds exactly three tiles. Reading "0000" makes "0001" the oldest, so storing "0003"
// evicts it. Cutting the limit to one tile then keeps only the most recently read "0000".
TEST_F(CacheControllerTest, ByteLimitEvictsLeastRecentlyUsedTiles) {
    std::string bytes = tileBytes("0000");
    CacheController::setSize(3 * bytes.size());
    for (const char* key : {"0000", "0001", "0002"}) ASSERT_EQ(0, putTile(key, bytes));
    EXPECT_EQ(bytes, getTile("0000"));
    ASSERT_EQ(0, putTile("0003", bytes));
    EXPECT_EQ("<miss>", getTile("0001"));
    EXPECT_FALSE(exists(tileFile("0001")));
    EXPECT_EQ(bytes, getTile("0000"));

    CacheController::setSize(bytes.size());
    EXPECT_EQ(1, CacheController::m_localCache.size());
    EXPECT_EQ(bytes, getTile("0000")) << "the most recently read tile stays";
}

// After clearLocalDraw the total size is zero, so two new tiles fit the two-tile limit again; a
// stale total would evict them.
TEST_F(CacheControllerTest, ClearingTilesForgetsTheirSizes) {
    std::string bytes = tileBytes("0000");
    CacheController::setSize(2 * bytes.size());
    ASSERT_EQ(0, putTile("0000", bytes));
    ASSERT_EQ(0, putTile("0001", bytes));
    ASSERT_EQ(0, CacheController::putLocalGlobal("global bytes", 12));

    CacheController::clearLocalDraw();
    EXPECT_FALSE(exists(m_dir.path() + "/tiles/local"));
    EXPECT_EQ("<miss>", getTile("0000"));
    EXPECT_EQ(0u, CacheController::m_localCache.totalSize());
    EXPECT_TRUE(exists(globalFile())) << "the global file is another kind";

    // A full limit's worth of new tiles fits again.
    ASSERT_EQ(0, putTile("0002", bytes));
    ASSERT_EQ(0, putTile("0003", bytes));
    EXPECT_EQ(bytes, getTile("0002"));
    EXPECT_EQ(bytes, getTile("0003"));
}

// Before any global file exists, the read returns -1. On success the returned buffer is the
// caller's to delete[]. clearLocalGlobal works while disabled and leaves tiles alone. An existing
// but empty file still reads as -1.
TEST_F(CacheControllerTest, GlobalFileRoundTripAndClear) {
    char* buffer = nullptr;
    int length = 0;
    EXPECT_EQ(-1, CacheController::getLocalGlobal(buffer, &length));
    ASSERT_EQ(0, CacheController::putLocalGlobal("compressed", 10));
    ASSERT_TRUE(exists(globalFile()));
    ASSERT_EQ(0, CacheController::getLocalGlobal(buffer, &length));
    EXPECT_EQ("compressed", std::string(buffer, length));
    delete[] buffer;

    ASSERT_EQ(0, putTile("0000", tileBytes("0000")));
    CacheController::setEnabled(false);
    CacheController::clearLocalGlobal();
    EXPECT_FALSE(exists(globalFile())) << "cleared even while disabled";
    CacheController::setEnabled(true);
    EXPECT_NE("<miss>", getTile("0000")) << "tiles are another kind";

    std::ofstream(globalFile(), std::ios::trunc);
    EXPECT_EQ(-1, CacheController::getLocalGlobal(buffer, &length)) << "an empty file is no data";
}

// createPath resolves below cacheDir and collapses the empty segment and the trailing slash,
// making a, a/b and a/b/c.
TEST_F(CacheControllerTest, CreatePathMakesEveryMissingStep) {
    CacheController::createPath("a//b/c/");
    int type = 0;
    EXPECT_EQ(0, FileManager::isExist(m_dir.path() + "/a/b/c", &type));
    EXPECT_EQ(2, type);
}
