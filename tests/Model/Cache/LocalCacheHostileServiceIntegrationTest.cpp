#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CacheController.h"
#include "DataSourceManager.h"
#include "FileManager.h"
#include "HostileMapService.h"
#include "Log.h"
#include "ScratchDirectory.h"
#include "Settings.h"

using qiv::CacheController;
using qiv::FileManager;

namespace {

const std::vector<std::string> kRequested = {"0", "1", "2", "3"};

// The disk cache below outer/cache, fed by a hostile tile service; the file
// outer/outside/keep.txt beside the cache must survive whatever the answers
// hold (a tile stored under "../../../../outside" would land in its folder and
// its eviction would remove that folder).
class HostileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, FileManager::makedirs(m_outer.file("outside")));
        const std::string keep = "must survive";
        ASSERT_EQ(0, FileManager::write(m_outer.file("outside/keep.txt"), keep.data(), 12));
        m_setting.cacheDir = m_outer.file("cache");
        m_setting.localPath = "/tiles";
        m_setting.globalPath = "/global/g/";
        m_setting.globalDataExt = ".dat";
        m_setting.dataHost = m_service.host();
        m_setting.tileCgi = HostileMapService::kTileCgi;
        m_setting.quadNum = 2;
        m_setting.caPath = m_service.caFile();
        m_setting.mode = 1;
    }
    void TearDown() override {
        CacheController::clearMemory();
        CacheController::setEnabled(false);
    }

    // What the kit logged while `action` ran.
    template <typename Action>
    static std::string logOf(Action action) {
        Log::chkConsole = true;
        testing::internal::CaptureStdout();
        action();
        const std::string logged = testing::internal::GetCapturedStdout();
        Log::chkConsole = false;
        return logged;
    }

    // Start-up's part for the disk cache, then one fetch of kRequested; returns
    // once every requested tile is in memory (or after 20 s) and the manager
    // with its workers is gone, so the fetch has ended.
    void fetchAs(const std::string& serviceId) {
        CacheController::m_setting = m_setting;
        CacheController::m_cid = serviceId;
        CacheController::clearMemory();
        CacheController::createDirs();
        CacheController::setEnabled(true);
        CacheController::setSize(1u << 20);
        qiv::DataSourceManager manager(2);
        manager.setInitParams(m_setting.mode, m_setting, serviceId, 12, "1", "1");
        manager.getDataRequest(kRequested);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!allRequestedInMemory(manager) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static bool allRequestedInMemory(const qiv::DataSourceManager& manager) {
        return std::all_of(kRequested.begin(), kRequested.end(),
                           [&](const std::string& key) { return manager.inMemory(key); });
    }
    // Every file below the scratch folder outside the cache folder.
    std::vector<std::string> filesOutsideTheCache() const {
        std::vector<std::string> files;
        FileManager::fileList(m_outer.path(), &files);
        std::vector<std::string> outside;
        for (const std::string& file : files) {
            if (file.compare(0, m_setting.cacheDir.size() + 1, m_setting.cacheDir + "/") != 0)
                outside.push_back(file);
        }
        return outside;
    }
    std::string tileFile(const std::string& serviceId, const std::string& key) const {
        return m_setting.cacheDir + m_setting.localPath + "/" +
               qiv::LocalCache::createValue({serviceId, key}) + "/local.dat";
    }
    static bool inMemory(const std::string& serviceId, const std::string& key) {
        return CacheController::existMemory({serviceId, key});
    }

    ScratchDirectory m_outer;
    ScratchDirectory m_serviceDir;
    HostileMapService m_service{m_serviceDir.path()};
    qiv::Settings m_setting;
};

} // namespace

TEST_F(HostileServiceTest, ForeignKeysAreDroppedAndLoggedWhileRequestedTilesArrive) {
    const std::string logged = logOf([this] { fetchAs("svc"); });
    ASSERT_EQ(kRequested.size(), m_service.requestedKeys().size());
    for (const std::string& key : kRequested) {
        EXPECT_TRUE(inMemory("svc", key)) << key;
        EXPECT_EQ(0, FileManager::isExist(tileFile("svc", key), nullptr)) << key;
    }
    for (const std::string& key : HostileMapService::extraKeys()) {
        EXPECT_FALSE(inMemory("svc", key)) << key;
    }
    EXPECT_NE(0, FileManager::isExist(tileFile("svc", "0123"), nullptr)) << "not requested";
    const std::vector<std::string> onlyTheKeptFile{m_outer.file("outside/keep.txt")};
    EXPECT_EQ(onlyTheKeptFile, filesOutsideTheCache());

    // Eviction and clearing remove only what the cache wrote.
    CacheController::setSize(0);
    CacheController::clearLocalDraw();
    EXPECT_EQ(onlyTheKeptFile, filesOutsideTheCache());

    for (const char* key : {"../../../../outside", "0123", "9"}) {
        EXPECT_NE(std::string::npos, logged.find("not requested, key: " + std::string(key))) << key;
    }
}

TEST_F(HostileServiceTest, AServiceIdThatNamesOtherFoldersKeepsTilesOffTheDisk) {
    // Three levels up from the tile and the global folders is the scratch folder.
    const std::string hostileId = "../../../outside";
    const std::string global = "global data";
    int globalStored = 0;
    const std::string logged = logOf([&] {
        fetchAs(hostileId);
        globalStored = CacheController::putLocalGlobal(global.data(), static_cast<int>(global.size()));
    });
    EXPECT_EQ(-1, globalStored);
    for (const std::string& key : kRequested) EXPECT_TRUE(inMemory(hostileId, key)) << key;
    const std::vector<std::string> onlyTheKeptFile{m_outer.file("outside/keep.txt")};
    EXPECT_EQ(onlyTheKeptFile, filesOutsideTheCache());
    std::vector<std::string> cached;
    FileManager::fileList(m_setting.cacheDir, &cached);
    EXPECT_TRUE(cached.empty()) << cached.front();

    CacheController::setSize(0);
    CacheController::clearLocalGlobal();
    EXPECT_EQ(onlyTheKeptFile, filesOutsideTheCache());
    EXPECT_NE(std::string::npos, logged.find("refusing disk cache path for service id " + hostileId));
    EXPECT_NE(std::string::npos, logged.find("refusing global data file for service id " + hostileId));
}
