/*
 * Checks that the process-wide cache keeps its disk index exact under concurrent use. Four threads
 * run random mixes of disk puts, disk reads, memory puts, reads and erases, and size changes, all
 * over one shared set of 32 keys. A fifth thread keeps switching the cache off and on. After all
 * threads have joined, the size is lowered and the test checks three things: the index's file
 * count matches the files under the local directory, its byte total matches their sizes, and it
 * stays within the budget. It also checks that the index holds no key whose record cannot be read.
 * The process-wide settings are reset at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CacheController.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "ScratchDirectory.h"
#include "TileBytes.h"

using qiv::CacheController;
using qiv::FileManager;
using qiv::LocalCache;
using qiv::StringPair;

namespace {

// One worker's mix of cache operations on a shared set of keys.
void hammer(unsigned seed, const std::vector<std::string>& keys,
            const std::vector<std::string>& tiles) {
    // Each worker is seeded with its own number, so a failing run repeats the same sequence of
    // operations.
    std::mt19937 random(seed);
    for (int step = 0; step < 400; ++step) {
        // The same index picks both the key and its bytes, so each key is always stored with its
        // own tile.
        size_t pick = random() % keys.size();
        StringPair key{"S", keys[pick]};
        std::string value = LocalCache::createValue(key);
        switch (random() % 6) {
        case 0:
            CacheController::putLocalDraw(key, value, tiles[pick].data(),
                                          static_cast<int>(tiles[pick].size()));
            break;
        case 1: {
            qiv::TileRef record;
            CacheController::getLocalDrawRecord(key, value, record);
            break;
        }
        case 2:
            CacheController::putMemory(key, std::make_shared<K7DataCtg>());
            break;
        case 3: {
            qiv::TileRef record;
            CacheController::getMemory(key, record);
            break;
        }
        case 4:
            CacheController::eraseMemory(key);
            break;
        default:
            // The budget moves between 4 and 11 tile sizes. random() % 8 gives 0 to 7, plus 4.
            // With 32 keys, evictions keep happening while other threads read and write.
            CacheController::setSize(tiles[0].size() * (4 + random() % 8));
            break;
        }
    }
}

} // namespace

// Tile workers, the drawing thread and start-up share the process-wide
// caches: concurrent operations must leave the disk index and its byte count
// describing exactly the files on disk.
TEST(CacheConcurrencyTest, ConcurrentOperationsKeepTheDiskIndexExact) {
    ScratchDirectory dir;
    // The settings must be in place before createDirs. The local files end up under the scratch
    // path plus "/local", which is where they are listed below.
    CacheController::m_setting.cacheDir = dir.path();
    CacheController::m_setting.localPath = "/local";
    CacheController::m_setting.globalPath = "/global/";
    CacheController::m_cid = "S";
    CacheController::createDirs();
    CacheController::setEnabled(true);

    std::vector<std::string> keys;
    std::vector<std::string> tiles;
    for (int i = 0; i < 32; ++i) {
        // The keys run from "01000" to "01031".
        keys.push_back("0" + std::to_string(1000 + i));
        tiles.push_back(tileBytes(keys.back()));
    }
    // An eight-tile budget for 32 keys makes eviction start almost at once.
    CacheController::setSize(tiles[0].size() * 8);

    std::atomic<bool> done{false};
    // The toggler runs until the workers have joined, so operations hit both the enabled and the
    // disabled state throughout.
    std::thread toggler([&] {
        while (!done) {
            CacheController::setEnabled(false);
            std::this_thread::yield();
            CacheController::setEnabled(true);
        }
    });
    std::vector<std::thread> workers;
    for (unsigned seed = 1; seed <= 4; ++seed) workers.emplace_back(hammer, seed, keys, tiles);
    for (std::thread& worker : workers) worker.join();
    done = true;
    toggler.join();
    CacheController::setEnabled(true);
    // Shrinking to six tiles while nothing else runs forces a final eviction. The disk must then
    // fit the smaller budget.
    CacheController::setSize(tiles[0].size() * 6);

    std::vector<std::string> files;
    FileManager::fileList(dir.path() + "/local", &files);
    uint64_t onDisk = 0;
    for (const std::string& file : files) onDisk += FileManager::filesize(file);
    EXPECT_EQ(onDisk, CacheController::m_localCache.totalSize());
    EXPECT_EQ(files.size(), static_cast<size_t>(CacheController::m_localCache.size()));
    EXPECT_LE(onDisk, tiles[0].size() * 6);
    for (size_t i = 0; i < keys.size(); ++i) {
        StringPair key{"S", keys[i]};
        qiv::TileRef record;
        // Any key whose record cannot be read back must also be missing from the index, so the
        // index never lists a file it cannot serve.
        if (CacheController::getLocalDrawRecord(key, LocalCache::createValue(key), record) != 0) {
            EXPECT_FALSE(CacheController::m_localCache.exist(key)) << keys[i];
        }
    }

    // These caches and settings belong to the whole process. They are emptied, switched off and
    // made to forget this directory, so later tests do not see it.
    CacheController::clearMemory();
    CacheController::setEnabled(false);
    CacheController::m_localCache.forget();
}
