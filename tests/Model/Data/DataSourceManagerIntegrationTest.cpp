/*
 * Integration tests of DataSourceManager against the local map service of DataSupplyFixture. Tiles
 * asked for with getDataRequest are fetched by worker threads in URL chunks and stored in memory
 * and on disk, and getData reads them back from either cache. The tests also cover keys already in
 * flight, failures and the pause after them, damaged disk files, version checks that clear caches,
 * an installed data folder, the global data file, login renewal and the map-area check. Most tests
 * wait on the service's log, which records each request only after answering it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataSupplyFixture.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "K7DataTile.h"
#include "UnitConvertor.h"

using qiv::AuthManager;
using qiv::CacheController;
using qiv::DataSourceManager;
using qiv::FileManager;
using qiv::Settings;

namespace {

// Each test builds its own DataSupplyFixture, so the request log that requestsFor counts starts
// empty.
class DataSourceManagerIntegrationTest : public ::testing::Test {
protected:
    // The first `count` stored level-2 keys.
    std::vector<std::string> levelTwoKeys(size_t count) const {
        // Keys come in the service's stored order and may be fewer than count, so callers assert
        // the size where it matters.
        std::vector<std::string> keys;
        for (const std::string& key : m_supply.m_service.storedQuadKeys())
            if (key.size() == 2 && keys.size() < count) keys.push_back(key);
        return keys;
    }
    bool allInMemory(DataSourceManager& manager, const std::vector<std::string>& keys) {
        // all_of gives true for an empty list.
        return std::all_of(keys.begin(), keys.end(),
                           [&](const std::string& key) { return manager.inMemory(key); });
    }
    size_t requestsFor(const std::string& key) const {
        // A key is counted once for each request that names it, so a key asked for in two requests
        // counts 2.
        size_t count = 0;
        for (const auto& request : m_supply.tileRequests())
            count += static_cast<size_t>(std::count(request.begin(), request.end(), key));
        return count;
    }
    // The quad key held by a decoded tile.
    static std::string keyOf(const qiv::TileRef& tile) { return K7DataTile::quadKey(tile.get()); }

    DataSupplyFixture m_supply;
};

} // namespace

TEST_F(DataSourceManagerIntegrationTest, MissingTilesAreFetchedInChunksIntoBothCaches) {
    DataSourceManager manager(3);
    m_supply.configure(manager);
    const std::vector<std::string> keys = levelTwoKeys(10);
    ASSERT_EQ(keys.size(), 10u);
    // getData alone sends nothing: the log later holds exactly the three URLs of the single
    // getDataRequest.
    for (const std::string& key : keys) EXPECT_EQ(manager.getData(key), nullptr) << key;

    manager.getDataRequest(keys);
    ASSERT_TRUE(waitFor([&] { return allInMemory(manager, keys); }))
        << m_supply.m_service.serverOutput();

    // quad_num 4: one task, three URLs of 4, 4 and 2 keys, together the keys
    // in order. The service logs an answer after sending it: wait for the lines.
    ASSERT_TRUE(waitFor([&] { return m_supply.tileRequests().size() >= 3; }));
    const auto requests = m_supply.tileRequests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<size_t> sizes;
    std::vector<std::string> requested;
    for (const auto& request : requests) {
        sizes.push_back(request.size());
        requested.insert(requested.end(), request.begin(), request.end());
    }
    // Sorted so that the check does not depend on the order in which the answers were logged.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 4, 4}));
    // Each key appears once across all URLs; none is asked for twice and none is left out.
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, keys);

    std::map<std::string, qiv::TileRef> found;
    manager.getData(keys, &found);
    ASSERT_EQ(found.size(), keys.size());
    // Each decoded tile holds the key it is filed under.
    for (const auto& tile : found) EXPECT_EQ(keyOf(tile.second), tile.first);
    for (const std::string& key : keys) {
        // The disk cache keeps the tile bytes exactly as the service sent them.
        std::ifstream file(m_supply.tileFile(key), std::ios::binary);
        const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(onDisk, m_supply.m_service.storedTile(key)) << key;
    }

    // Memory emptied: the next look-up decodes the tile from disk, without a request.
    manager.clearMemoryCache();
    EXPECT_FALSE(manager.inMemory(keys[0]));
    const qiv::TileRef fromDisk = manager.getData(keys[0]);
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_EQ(keyOf(fromDisk), keys[0]);
    EXPECT_TRUE(manager.inMemory(keys[0]));
    // Still three: the read from disk sent no request.
    EXPECT_EQ(m_supply.tileRequests().size(), 3u);
}

TEST_F(DataSourceManagerIntegrationTest, KeyInFlightIsNotRequestedTwice) {
    const std::vector<std::string> keys = levelTwoKeys(3);
    {
        // No workers: its fetch stays queued, so its keys stay in flight.
        DataSourceManager stalled(0);
        // The stalled manager's keys count as in flight for other managers too, so the manager
        // below must skip keys[0] and keys[1].
        m_supply.configure(stalled);
        stalled.getDataRequest({keys[0], keys[1]});

        DataSourceManager manager(3);
        m_supply.configure(manager);
        manager.getDataRequest(keys);
        // The repeated call finds keys[2] already in flight and sends no second request for it.
        manager.getDataRequest(keys);
        ASSERT_TRUE(waitFor([&] { return !m_supply.tileRequests().empty(); }));
        ASSERT_TRUE(waitFor([&] { return manager.inMemory(keys[2]); }));
        // Only keys[2] was ever requested, in a request of its own.
        EXPECT_EQ(m_supply.tileRequests(), (std::vector<std::vector<std::string>>{{keys[2]}}));
    }
    // The dropped fetch no longer holds its keys: they are requested again.
    DataSourceManager manager(3);
    m_supply.configure(manager);
    manager.getDataRequest({keys[0], keys[1]});
    ASSERT_TRUE(waitFor([&] { return allInMemory(manager, {keys[0], keys[1]}); }));
}

TEST_F(DataSourceManagerIntegrationTest, FailedFetchStoresNothingAndIsRequestedAgain) {
    const std::string key = levelTwoKeys(1).front();
    {
        // A tile version the service does not have: every answer is 404.
        DataSourceManager stale(1);
        m_supply.configure(stale, "19990101");
        stale.getDataRequest({key});
        // Once the failed fetch has ended the key is free for the next frame.
        ASSERT_TRUE(waitFor([&] {
            // Asking again on every poll lets a second request go out once the failed fetch has
            // freed the key; a single call would not retry.
            stale.getDataRequest({key});
            return requestsFor(key) >= 2;
        })) << m_supply.m_service.serverOutput();
        // The requests were answered with 404, not merely logged.
        EXPECT_GE(m_supply.logLines(" 404 "), 2);
    }
    // The failure left nothing in memory and no file on disk; isExist returns 0 only when the file
    // exists, which tileCached below also relies on.
    EXPECT_FALSE(CacheController::existMemory(DataSupplyFixture::cacheKey(key)));
    EXPECT_NE(FileManager::isExist(m_supply.tileFile(key), nullptr), 0);

    DataSourceManager manager(1);
    m_supply.configure(manager);
    manager.getDataRequest({key});
    ASSERT_TRUE(waitFor([&] { return manager.inMemory(key); }));
    // The working manager wrote the tile file that the failing one never wrote.
    EXPECT_EQ(FileManager::isExist(m_supply.tileFile(key), nullptr), 0);
}

TEST_F(DataSourceManagerIntegrationTest, FailingFetchesAreAskedAgainLessAndLessOften) {
    const std::string key = levelTwoKeys(1).front();
    DataSourceManager stale(1);
    m_supply.configure(stale, "19990101");
    // Frames every 10 ms for 3.5 s: without a pause after failures, about
    // one request each; with the pauses doubling from 0.5 s, a handful.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
    // About 3500 / 10 = 350 frames run. The bounds below allow 2 to 6 requests, so the pause must
    // skip nearly every frame.
    while (std::chrono::steady_clock::now() < end) {
        stale.getDataRequest({key});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(requestsFor(key), 2u);
    EXPECT_LE(requestsFor(key), 6u) << m_supply.m_service.serverOutput();

    // Another manager of a working source is not held back.
    DataSourceManager manager(1);
    m_supply.configure(manager);
    // The same key is fetched at once by a manager with the service's version, so the pause is
    // tied to the failing manager and not to the key.
    manager.getDataRequest({key});
    EXPECT_TRUE(waitFor([&] { return manager.inMemory(key); }));
}

TEST_F(DataSourceManagerIntegrationTest, DamagedDiskTileIsDroppedAndFetchedAgain) {
    const std::vector<std::string> keys = levelTwoKeys(2);
    DataSourceManager manager(2);
    m_supply.configure(manager);
    manager.getDataRequest(keys);
    ASSERT_TRUE(waitFor([&] { return allInMemory(manager, keys); }));
    // Memory is emptied so that the next getData calls must read the damaged files.
    manager.clearMemoryCache();

    // One file cut short, one with its inner lengths overwritten.
    const std::string whole = m_supply.m_service.storedTile(keys[0]);
    // The first tile keeps only its first half, so its data ends early.
    ASSERT_EQ(FileManager::write(m_supply.tileFile(keys[0]), whole.data(), static_cast<int>(whole.size() / 2)), 0);
    std::string corrupt = m_supply.m_service.storedTile(keys[1]);
    // Bytes 4 to 11 of the second tile are overwritten while its length stays the same.
    std::fill(corrupt.begin() + 4, corrupt.begin() + 12, '\xfe');
    ASSERT_EQ(FileManager::write(m_supply.tileFile(keys[1]), corrupt.data(), static_cast<int>(corrupt.size())), 0);

    for (const std::string& key : keys) {
        // getData gives no tile for either file and deletes it, so the next request goes to the
        // service instead of rereading the file.
        EXPECT_EQ(manager.getData(key), nullptr) << key;
        EXPECT_NE(FileManager::isExist(m_supply.tileFile(key), nullptr), 0) << "dropped: " << key;
    }
    manager.getDataRequest(keys);
    ASSERT_TRUE(waitFor([&] { return allInMemory(manager, keys); }));
    // Memory is emptied again so that these getData calls read the newly written files.
    manager.clearMemoryCache();
    for (const std::string& key : keys) {
        const qiv::TileRef tile = manager.getData(key);
        ASSERT_NE(tile, nullptr) << key;
        EXPECT_EQ(keyOf(tile), key);
    }
}

TEST_F(DataSourceManagerIntegrationTest, VersionChangeClearsTheCachesOfItsKind) {
    DataSourceManager manager(1);
    m_supply.configure(manager);
    const std::string key = levelTwoKeys(1).front();
    const std::string tile = m_supply.m_service.storedTile(key);
    // The global data file sits in the global folder and is named by the service id and the global
    // data extension.
    const std::string globalFile = m_supply.m_setting.cacheDir + m_supply.m_setting.globalPath +
                                   DataSupplyFixture::serviceId() + m_supply.m_setting.globalDataExt;
    auto fillCaches = [&] {
        // The tile is stored through the cache's own put, so when checkVersion clears it, the tile
        // file is gone.
        ASSERT_EQ(CacheController::putLocalDraw(DataSupplyFixture::cacheKey(key), qiv::LocalCache::createValue(DataSupplyFixture::cacheKey(key)),
                                                tile.data(), static_cast<int>(tile.size())), 0);
        ASSERT_EQ(CacheController::putLocalGlobal("global", 6), 0);
    };
    auto tileCached = [&] { return FileManager::isExist(m_supply.tileFile(key), nullptr) == 0; };
    auto globalCached = [&] { return FileManager::isExist(globalFile, nullptr) == 0; };

    // Stored versions equal to the service's: nothing is cleared.
    manager.saveVersion(Settings::kGlobalKind, MapServiceFixture::kGlobalVersion);
    manager.saveVersion(Settings::kLocalKind, MapServiceFixture::kLocalVersion);
    fillCaches();
    std::string version;
    // checkVersion returns 0 on success and writes the service's version through its pointer.
    EXPECT_EQ(manager.checkVersion(Settings::kGlobalKind, &version), 0);
    EXPECT_EQ(version, MapServiceFixture::kGlobalVersion);
    EXPECT_EQ(manager.checkVersion(Settings::kLocalKind, &version), 0);
    EXPECT_EQ(version, MapServiceFixture::kLocalVersion);
    EXPECT_TRUE(tileCached());
    EXPECT_TRUE(globalCached());

    // An old tile version clears the tiles only, and is replaced.
    manager.saveVersion(Settings::kLocalKind, "old");
    // A null out-pointer is accepted.
    EXPECT_EQ(manager.checkVersion(Settings::kLocalKind, nullptr), 0);
    EXPECT_FALSE(tileCached());
    EXPECT_TRUE(globalCached());
    EXPECT_EQ(manager.getVersion(Settings::kLocalKind), MapServiceFixture::kLocalVersion);

    // A missing global version clears the global file only.
    fillCaches();
    // With no stored global version, checkVersion treats the version as changed.
    FileManager::removeDF(manager.createLocalVersionPath(Settings::kGlobalKind));
    EXPECT_EQ(manager.checkVersion(Settings::kGlobalKind, nullptr), 0);
    EXPECT_FALSE(globalCached());
    EXPECT_TRUE(tileCached());
    EXPECT_EQ(manager.getVersion(Settings::kGlobalKind), MapServiceFixture::kGlobalVersion);
    // The version file is the bare version, under the "-v" extension of division 12.
    EXPECT_EQ(manager.createLocalVersionPath(Settings::kGlobalKind),
              m_supply.m_setting.cacheDir + m_supply.m_setting.globalPath + DataSupplyFixture::serviceId() +
                  m_supply.m_setting.globalVersionExt);

    // A kind other than the global and local kinds is refused with -1.
    EXPECT_EQ(manager.checkVersion(2, &version), -1);
}

TEST_F(DataSourceManagerIntegrationTest, InstalledModeAsksNoVersionAndWritesNoDisk) {
    ScratchDirectory installed;
    const std::string key = "0123";
    const std::string tile = m_supply.m_service.storedTile(key);
    ASSERT_EQ(FileManager::makedirs(installed.file("DrawDataGL")), 0);
    ASSERT_EQ(FileManager::write(installed.file("DrawDataGL/" + key + ".dat"), tile.data(), static_cast<int>(tile.size())), 0);
    Settings settings = m_supply.m_setting;
    settings.dataPath = installed.path();
    DataSourceManager manager(1);
    // The first argument is 0 rather than the 1 used elsewhere, and no versions are given. Tiles
    // then come from the DrawDataGL folder under dataPath.
    manager.setInitParams(0, settings, DataSupplyFixture::serviceId(), 12, "", "");

    std::string version = "untouched";
    // No version is asked for: 0 is returned and the out string is left as it was.
    EXPECT_EQ(manager.checkVersion(Settings::kLocalKind, &version), 0);
    EXPECT_EQ(version, "untouched");
    // 0000 has no file in the installed folder, so it is neither loaded nor asked of the service.
    manager.getDataRequest({key, "0000"});
    ASSERT_TRUE(waitFor([&] { return manager.inMemory(key); }));
    EXPECT_FALSE(manager.inMemory("0000"));
    // The installed tile is read where it lies and is not copied into the cache folder.
    EXPECT_NE(FileManager::isExist(m_supply.tileFile(key), nullptr), 0);
    EXPECT_TRUE(m_supply.tileRequests().empty());
}

TEST_F(DataSourceManagerIntegrationTest, GlobalDataComesFromTheServiceThenFromDisk) {
    // There are no workers, yet the first getGlobalData returns with contents, so the global data
    // is fetched within the call itself.
    DataSourceManager manager(0);
    m_supply.configure(manager);
    auto global = std::make_unique<K7DataCtg>();
    K7DataCtg* record = global.get();
    ASSERT_EQ(manager.getGlobalData(record), 0);
    EXPECT_FALSE(record->getContents().empty());
    const std::string fileRequest = m_supply.m_setting.fileCgi + "?file=";
    // Waits until the single file request is logged, which happens only after the answer is sent.
    ASSERT_TRUE(waitFor([&] { return m_supply.logLines(fileRequest) == 1; }));
    const int fetches = 1;

    auto again = std::make_unique<K7DataCtg>();
    record = again.get();
    // The second read comes from the disk file: the contents have the same size and no new file
    // request is made.
    ASSERT_EQ(manager.getGlobalData(record), 0);
    EXPECT_EQ(again->getContents().size(), global->getContents().size());
    EXPECT_EQ(m_supply.logLines(fileRequest), fetches) << "read from disk";

    // A damaged global file is fetched again and replaced.
    ASSERT_EQ(CacheController::putLocalGlobal("\x1f\x8b broken", 9), 0);
    auto repaired = std::make_unique<K7DataCtg>();
    record = repaired.get();
    // The 9-byte damaged file leads to a second file request.
    ASSERT_EQ(manager.getGlobalData(record), 0);
    EXPECT_TRUE(waitFor([&] { return m_supply.logLines(fileRequest) == fetches + 1; }));
}

TEST_F(DataSourceManagerIntegrationTest, ExpiredLoginCycleLogsInAgainOnEveryTileAnswer) {
    // Logs in with the account's own secret; each tile answer below then leads to one renewal.
    ASSERT_EQ(m_supply.logIn(m_supply.m_service.account().consumerSecret, 0.0), 0);
    // The fixture's login and this one; the service logs each after answering.
    const std::string login = m_supply.m_setting.authDir + "?";
    ASSERT_TRUE(waitFor([&] { return m_supply.logLines(login) == 2; }));
    const int loginsBefore = 2;
    const std::vector<std::string> keys = levelTwoKeys(3);
    {
        DataSourceManager manager(1);
        m_supply.configure(manager);
        manager.getDataRequest({keys[0]});
        ASSERT_TRUE(waitFor([&] { return manager.inMemory(keys[0]); }));
    }
    // Waits on AuthManager before counting, so a renewal still under way is not missed.
    AuthManager::waitForRenewal();
    EXPECT_TRUE(waitFor([&] { return m_supply.logLines(login) >= loginsBefore + 1; }));
    EXPECT_EQ(m_supply.logLines(login), loginsBefore + 1) << "one renewal for one tile answer";

    // The renewal is refused: the status says so, and fetches answered after
    // that store nothing.
    m_supply.setLogin("not-the-secret", 0.0);
    {
        DataSourceManager manager(1);
        m_supply.configure(manager);
        manager.getDataRequest({keys[1]});
        // Waits until the refused renewal after keys[1] shows in AuthManager's status.
        ASSERT_TRUE(waitFor([&] { return AuthManager::getStatus() == 3; }));
        manager.getDataRequest({keys[2]});
        // keys[2] is requested after the refusal, and the service answers it.
        ASSERT_TRUE(waitFor([&] { return requestsFor(keys[2]) == 1; }));
    }  // the worker has finished with the answer
    AuthManager::waitForRenewal();
    EXPECT_FALSE(CacheController::existMemory({MapServiceFixture::kServiceId, keys[2]}));
    EXPECT_NE(FileManager::isExist(m_supply.tileFile(keys[2]), nullptr), 0);
}

TEST_F(DataSourceManagerIntegrationTest, TilesFetchedBeforeARestartAreReadFromDisk) {
    const std::vector<std::string> keys = levelTwoKeys(3);
    {
        DataSourceManager manager(3);
        m_supply.configure(manager);
        manager.getDataRequest(keys);
        ASSERT_TRUE(waitFor([&] { return allInMemory(manager, keys); }));
    }
    // The first manager's workers are joined; its one request is logged
    // after its answer was sent.
    ASSERT_TRUE(waitFor([&] { return !m_supply.tileRequests().empty(); }));
    // All requests so far came from the first manager.
    const size_t requestsBefore = m_supply.tileRequests().size();
    // A new start: the disk index is rebuilt from the files, memory is empty.
    CacheController::clearMemory();
    CacheController::createDirs();
    {
        DataSourceManager manager(3);
        m_supply.configure(manager);
        for (const std::string& key : keys) {
            // getData decodes each tile from disk on the calling thread, so the tile is there when
            // the call returns.
            const qiv::TileRef tile = manager.getData(key);
            ASSERT_NE(tile, nullptr) << key;
            EXPECT_EQ(keyOf(tile), key);
        }
    }  // whatever its workers sent has been answered
    EXPECT_EQ(m_supply.tileRequests().size(), requestsBefore) << "the tiles came from disk";
}

TEST_F(DataSourceManagerIntegrationTest, MapAreaSaysWhetherTheTileUnderAPointHoldsContent) {
    DataSourceManager manager(0);
    m_supply.configure(manager);
    // The middle of a tile: stored tiles hold polylines, an unknown one is not answered.
    auto middleOf = [](const std::string& key) {
        double x = 0;
        double y = 0;
        qiv::UnitConvertor::QuadKey2FourByte(key, &x, &y);
        const double half = qiv::UnitConvertor::getQuadSize(static_cast<int>(key.size())) / 2;
        return qiv::UnitConvertor::FourByte2LatLng(x + half, y + half);
    };
    // checkMapArea gives 1 where the tile holds content and -1 for 3333, a key the service has no
    // tile for. The manager has no workers, so the answer is found within the call.
    EXPECT_EQ(manager.checkMapArea(middleOf("0123"), 4.7), 1);
    EXPECT_EQ(manager.checkMapArea(middleOf("3333"), 4.2), -1);
    EXPECT_FALSE(manager.inMemory("0123")) << "the answer is not cached";
}
