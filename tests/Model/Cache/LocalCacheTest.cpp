/*
 * Tests LocalCache directly on a scratch root with a 1000-byte construction argument. Tiles are
 * stored at <length>/<service>/<key>/local.dat, where the value from createValue is the relative
 * directory. The tests cover counting total bytes, rebuilding the index from the files found when
 * setPath runs, least-recently-used eviction under setSize, and dropping unreadable files on read.
 * Pins keep a tile out of eviction and out of the limit's count, persist across a restart, and are
 * released per owner with unpinAll. A second group feeds pairs that would escape the root and
 * checks that nothing outside it is written or removed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <vector>

#include "FileManager.h"
#include "LocalCache.h"
#include "ScratchDirectory.h"

using qiv::FileManager;
using qiv::LocalCache;
using qiv::StringPair;

namespace {

// isExist returns 0 when the path exists.
bool exists(const std::string& path) { return FileManager::isExist(path, nullptr) == 0; }

// Creates the parent directories, then writes the file, letting a test lay out files the cache has
// not indexed.
void writeFile(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(0, FileManager::makedirs(path.substr(0, path.rfind('/'))));
    std::ofstream(path, std::ios::binary) << bytes;
}

class LocalCacheTest : public ::testing::Test {
protected:
    void SetUp() override { m_cache.setPath(m_dir.path()); }

    // Stores bytes under the pair's own value, for example "4/S/1302".
    int put(const StringPair& key, const std::string& bytes) {
        return m_cache.put(key, LocalCache::createValue(key), bytes.data(),
                           static_cast<int>(bytes.size()));
    }
    // The stored bytes, or "<miss>".
    std::string get(LocalCache& cache, const StringPair& key) {
        // The cache allocates the buffer on a hit, and this helper frees it with delete[].
        char* buffer = nullptr;
        int length = 0;
        if (cache.get(key, LocalCache::createValue(key), buffer, &length) != 0) return "<miss>";
        std::string bytes(buffer, length);
        delete[] buffer;
        return bytes;
    }
    std::string tileFile(const StringPair& key) {
        return m_dir.file(LocalCache::createValue(key) + "/local.dat");
    }

    ScratchDirectory m_dir;
    LocalCache m_cache{1000};
};

} // namespace

// The value joins the key's length, the service id and the key, so an empty key yields "0/S/".
TEST_F(LocalCacheTest, ValueIsKeyLengthServiceAndKey) {
    EXPECT_EQ("4/S/1302", LocalCache::createValue({"S", "1302"}));
    EXPECT_EQ("0/S/", LocalCache::createValue({"S", ""}));
}

TEST_F(LocalCacheTest, StoredTileIsReadBackAndCounted) {
    ASSERT_EQ(0, put({"S", "1302"}, "tile bytes"));
    EXPECT_TRUE(exists(m_dir.file("4/S/1302/local.dat")));
    EXPECT_EQ("tile bytes", get(m_cache, {"S", "1302"}));
    EXPECT_EQ(10u, m_cache.totalSize());
    EXPECT_EQ("<miss>", get(m_cache, {"S", "1303"}));

    // Replacing a tile swaps its counted size from 10 to 3 bytes.
    ASSERT_EQ(0, put({"S", "1302"}, "new"));
    EXPECT_EQ("new", get(m_cache, {"S", "1302"}));
    EXPECT_EQ(3u, m_cache.totalSize()) << "the older copy is no longer counted";
    // An empty payload is refused with -1 and leaves no index entry.
    EXPECT_EQ(-1, put({"S", "1"}, ""));
    EXPECT_FALSE(m_cache.exist({"S", "1"}));
}

TEST_F(LocalCacheTest, IndexIsRebuiltFromTheFilesFoundAtStart) {
    writeFile(m_dir.file("4/S/1302/local.dat"), std::string(30, 'a'));
    writeFile(m_dir.file("2/T/01/local.dat"), std::string(12, 'b'));
    // Files that are not where a tile of their pair belongs are left alone.
    writeFile(m_dir.file("3/S/12/local.dat"), "length does not match the key");
    writeFile(m_dir.file("S/local.dat"), "too shallow");
    writeFile(m_dir.file("4/S/1303/other.dat"), "not a tile file");
    writeFile(m_dir.file("4/S/1310/.local.dat"), "hidden");

    LocalCache restarted(0);
    restarted.setPath(m_dir.path());
    EXPECT_TRUE(restarted.exist({"S", "1302"}));
    EXPECT_TRUE(restarted.exist({"T", "01"}));
    EXPECT_FALSE(restarted.exist({"S", "12"}));
    EXPECT_FALSE(restarted.exist({"S", "1303"}));
    EXPECT_EQ(2, restarted.size());
    // Only the two well-placed files count: 30 + 12 = 42 bytes.
    EXPECT_EQ(42u, restarted.totalSize());
    EXPECT_TRUE(exists(m_dir.file("4/S/1302/local.dat"))) << "a limit of 0 before setSize evicts nothing";
    EXPECT_EQ(std::string(12, 'b'), get(restarted, {"T", "01"}));
}

// With a 250-byte limit, the third 100-byte tile brings the total to 300, so the oldest, "0",
// goes. Eviction deletes that tile's own directory but not its parents.
TEST_F(LocalCacheTest, ByteLimitEvictsLeastRecentlyUsedTiles) {
    m_cache.setSize(250);
    std::string tile(100, 'x');
    ASSERT_EQ(0, put({"S", "0"}, tile));
    ASSERT_EQ(0, put({"S", "1"}, tile));
    ASSERT_EQ(0, put({"S", "2"}, tile));
    EXPECT_FALSE(m_cache.exist({"S", "0"}));
    EXPECT_FALSE(exists(m_dir.file("1/S/0"))) << "the evicted tile's directory is removed";
    EXPECT_TRUE(exists(m_dir.file("1/S"))) << "parent directories stay";
    EXPECT_EQ(200u, m_cache.totalSize());

    EXPECT_EQ(tile, get(m_cache, {"S", "1"}));  // "2" is now the oldest
    ASSERT_EQ(0, put({"S", "3"}, tile));
    EXPECT_TRUE(m_cache.exist({"S", "1"}));
    EXPECT_FALSE(m_cache.exist({"S", "2"}));

    // At 150 the entries "1" and "3" total 200, so "1", the older, is evicted; a limit of 0 evicts
    // the rest.
    m_cache.setSize(150);
    EXPECT_EQ(1, m_cache.size());
    EXPECT_TRUE(m_cache.exist({"S", "3"}));
    m_cache.setSize(0);
    EXPECT_EQ(0, m_cache.size());
    EXPECT_EQ(0u, m_cache.totalSize());
}

// The rebuilt index carries the file sizes, 4 + 4 = 8, so cutting the limit to 4 evicts exactly
// one tile.
TEST_F(LocalCacheTest, RebuiltSizesDriveEviction) {
    ASSERT_EQ(0, put({"S", "0"}, "aaaa"));
    ASSERT_EQ(0, put({"S", "1"}, "bbbb"));
    LocalCache restarted(0);
    restarted.setPath(m_dir.path());
    ASSERT_EQ(8u, restarted.totalSize());
    restarted.setSize(4);
    EXPECT_EQ(1, restarted.size()) << "evicting stops as soon as the total fits";
    EXPECT_EQ(4u, restarted.totalSize());
}

// A read that finds an empty or missing file returns a miss, drops the index entry and removes the
// tile's directory.
TEST_F(LocalCacheTest, UnreadableTileFilesAreDroppedOnRead) {
    ASSERT_EQ(0, put({"S", "10"}, "abc"));
    ASSERT_EQ(0, put({"S", "11"}, "defg"));
    std::ofstream(tileFile({"S", "10"}), std::ios::trunc);  // emptied behind the cache's back
    EXPECT_EQ("<miss>", get(m_cache, {"S", "10"}));
    EXPECT_FALSE(m_cache.exist({"S", "10"}));
    EXPECT_FALSE(exists(m_dir.file("2/S/10")));

    FileManager::removeAll(m_dir.file("2/S/11"));
    EXPECT_EQ("<miss>", get(m_cache, {"S", "11"}));
    EXPECT_FALSE(m_cache.exist({"S", "11"}));
    EXPECT_EQ(0, m_cache.size());
}

// clear deletes everything under the root, including files the cache never wrote, then keeps the
// root so later puts work.
TEST_F(LocalCacheTest, ClearEmptiesTheRootAndKeepsItUsable) {
    ASSERT_EQ(0, put({"S", "0"}, "aaaa"));
    writeFile(m_dir.file("stray.txt"), "x");
    m_cache.clear();
    EXPECT_EQ(0, m_cache.size());
    EXPECT_EQ(0u, m_cache.totalSize());
    EXPECT_TRUE(exists(m_dir.path()));
    EXPECT_FALSE(exists(m_dir.file("stray.txt")));
    ASSERT_EQ(0, put({"S", "0"}, "bb"));
    EXPECT_EQ("bb", get(m_cache, {"S", "0"}));
}

// Pinned bytes are not counted against the limit, so beside the pinned "0" the 250-byte limit
// keeps two unpinned tiles, "10" and "11". That makes the total 300, and "1", "2" and "3" are
// evicted in turn.
TEST_F(LocalCacheTest, PinnedTilesAreNeverEvictedNorCountedAgainstTheLimit) {
    m_cache.setSize(250);
    const std::string tile(100, 'x');
    // Pinned before it is stored (as a region download does) and the oldest entry.
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-1"));
    ASSERT_EQ(0, put({"S", "0"}, tile));
    for (const char* key : {"1", "2", "3", "10", "11"}) ASSERT_EQ(0, put({"S", key}, tile));
    EXPECT_TRUE(m_cache.exist({"S", "0"}));
    EXPECT_EQ(100u, m_cache.pinnedSize());
    EXPECT_EQ(300u, m_cache.totalSize()) << "two unpinned tiles fit beside the pinned one";
    EXPECT_FALSE(m_cache.exist({"S", "1"}));

    // Pinned after it was stored, then stored again by an ordinary fetch: still pinned.
    ASSERT_EQ(0, m_cache.pin({"S", "11"}, "region-1"));
    ASSERT_EQ(0, put({"S", "11"}, tile));
    EXPECT_EQ(1, m_cache.pinCount({"S", "11"}));
    EXPECT_EQ(200u, m_cache.pinnedSize());

    m_cache.setSize(0);
    EXPECT_EQ(2, m_cache.size()) << "only the pinned tiles stay";
    EXPECT_EQ(tile, get(m_cache, {"S", "0"}));
    EXPECT_EQ(tile, get(m_cache, {"S", "11"}));
    // An owner name containing a slash is refused.
    EXPECT_EQ(-1, m_cache.pin({"S", "0"}, "bad/owner"));
}

// With a limit of 0, a tile stays only while pinned. Pins count distinct owners, so a repeated pin
// by region-2 adds nothing. The last unpinAll evicts the tile at once.
TEST_F(LocalCacheTest, SharedTileStaysUntilItsLastOwnerLetsGo) {
    m_cache.setSize(0);
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-1"));
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-2"));
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-2")) << "pinning twice is one pin";
    ASSERT_EQ(0, put({"S", "0"}, "aaaa"));
    EXPECT_EQ(2, m_cache.pinCount({"S", "0"}));

    m_cache.unpinAll("region-2");
    EXPECT_EQ(1, m_cache.pinCount({"S", "0"}));
    EXPECT_TRUE(m_cache.exist({"S", "0"}));
    m_cache.unpinAll("region-1");
    EXPECT_EQ(0, m_cache.pinCount({"S", "0"}));
    EXPECT_FALSE(m_cache.exist({"S", "0"})) << "unpinned, it is evicted down to the limit at once";
    EXPECT_EQ(0u, m_cache.pinnedSize());
    EXPECT_EQ(0u, m_cache.totalSize());
}

// Pins are saved with the cache, so a restarted cache knows "0" has two owners before setSize(0)
// runs. Only the unpinned "1" is evicted, and a later unpin survives another restart.
TEST_F(LocalCacheTest, PinsAreRestoredBeforeTheLimitIsApplied) {
    ASSERT_EQ(0, put({"S", "0"}, "aaaa"));
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-1"));
    ASSERT_EQ(0, m_cache.pin({"S", "0"}, "region-2"));
    ASSERT_EQ(0, put({"S", "1"}, "bbbbbb"));

    LocalCache restarted(0);
    restarted.setPath(m_dir.path());
    EXPECT_EQ(2, restarted.pinCount({"S", "0"}));
    EXPECT_EQ(4u, restarted.pinnedSize());
    restarted.setSize(0);
    EXPECT_EQ("aaaa", get(restarted, {"S", "0"}));
    EXPECT_FALSE(restarted.exist({"S", "1"}));

    restarted.unpinAll("region-1");
    LocalCache again(0);
    again.setPath(m_dir.path());
    EXPECT_EQ(1, again.pinCount({"S", "0"})) << "an unpin is stored as well";
}

// The root cannot be created, so the write fails and put returns -1 without indexing the tile or
// its size.
TEST_F(LocalCacheTest, FailedWriteIndexesNothing) {
    LocalCache unwritable(1000);
    unwritable.setPath("/proc/tolkmaps-no-such-root");
    std::string bytes = "abc";
    EXPECT_EQ(-1, unwritable.put({"S", "0"}, "1/S/0", bytes.data(), 3));
    EXPECT_EQ(0, unwritable.size());
    EXPECT_EQ(0u, unwritable.totalSize());
}

// Every refused pair fails both put and get. It either leaves the root through its value, has an
// unsafe or empty service id, or has a key that is empty, out of range or too long.
TEST(LocalCacheHostileNamesTest, PairsThatWouldLeaveTheRootAreRefused) {
    ScratchDirectory outer;
    const std::string root = outer.file("cache");
    ASSERT_EQ(0, FileManager::makedir(root));
    writeFile(outer.file("outside/keep.txt"), "must survive");
    LocalCache cache(1000);
    cache.setPath(root);

    const StringPair refused[] = {
        {"svc", "../../outside"}, {"svc", "../outside"}, {"svc", "0123/../../.."},
        {"../outside", "0"},      {"a/b", "0"},          {"..", "0"},
        {".", "0"},               {"", "0"},             {std::string("s\0/..", 5), "0"},
        {"svc", ""},              {"svc", "4"},          {"svc", std::string(24, '0')},
    };
    const std::string bytes = "tile";
    for (const StringPair& key : refused) {
        EXPECT_EQ(-1, cache.put(key, LocalCache::createValue(key), bytes.data(), 4))
            << key.first << " " << key.second;
        char* buffer = nullptr;
        int length = 0;
        EXPECT_EQ(-1, cache.get(key, LocalCache::createValue(key), buffer, &length));
    }
    // A valid pair with a value that is not its own is refused too.
    EXPECT_EQ(-1, cache.put({"svc", "0"}, "../../outside", bytes.data(), 4));
    EXPECT_EQ(0, cache.size());
    EXPECT_EQ(0u, cache.totalSize());

    // After one legal write, eviction and clear must touch only the root, leaving keep.txt as the
    // scratch directory's only file.
    ASSERT_EQ(0, cache.put({"svc", "0"}, "1/svc/0", bytes.data(), 4));
    cache.setSize(0);  // evicts the one tile
    cache.clear();
    std::vector<std::string> files;
    FileManager::fileList(outer.path(), &files);
    EXPECT_EQ(std::vector<std::string>{outer.file("outside/keep.txt")}, files)
        << "nothing written, and nothing removed, outside the cache root";
}

// Rebuilding applies the same name checks as put, so only 1/svc/0 is indexed, with its 4 bytes.
TEST(LocalCacheHostileNamesTest, RebuildSkipsFilesUnderNamesItWouldRefuse) {
    ScratchDirectory root;
    writeFile(root.file("1/svc/4/local.dat"), "digit out of range");
    writeFile(root.file("2/svc/0x/local.dat"), "not a digit");
    writeFile(root.file("1/a..b/0/local.dat"), "unsafe service id");
    writeFile(root.file("1/svc/0/local.dat"), "good");
    LocalCache cache(1000);
    cache.setPath(root.path());
    EXPECT_EQ(1, cache.size());
    EXPECT_TRUE(cache.exist({"svc", "0"}));
    EXPECT_EQ(4u, cache.totalSize());
}
