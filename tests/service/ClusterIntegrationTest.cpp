// Two copies of the map service behind nginx, sharing their nonces in
// Redis, as scripts/serve-cluster runs them.

#include "AccountStore.h"
#include "HeldConnections.h"
#include "LoginUrls.h"
#include "MapServiceFixture.h"
#include "SampleTiles.h"
#include "ScratchDirectory.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace tolkmaps::service;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Each test gets its own cluster: SetUp writes a tile store and an account into a scratch folder
// and starts nginx, Redis and the two copies through the script. TearDown stops them.
class ClusterIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SampleTiles::writeStore(m_folder.file("tiles.sqlite"), MapServiceFixture::kServiceId,
                                MapServiceFixture::kGlobalVersion, MapServiceFixture::kLocalVersion,
                                SampleTiles::keysOfLevel(2), 3, 20);
        m_account = AccountStore::add(m_folder.file("accounts"), MapServiceFixture::kServiceId, 12, 100);
        // The ports above a free one are most likely free too; the script
        // refuses taken ones, and another base is tried then.
        bool started = false;
        // Each attempt takes a new free port as the base. nginx listens on it, and copy N listens
        // on the base plus N (see copyPort), so one taken port makes the script refuse the whole
        // base.
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            m_port = MapServiceFixture::freeLoopbackPort();
            started = cluster("start", "--store " + m_folder.file("tiles.sqlite") + " --accounts " +
                              m_folder.file("accounts") + " --port " + std::to_string(m_port) +
                              " -- --threads 2") == 0;
        }
        // cluster() appends all script output to cluster.log, so a failed start shows the script's
        // reasons here.
        ASSERT_TRUE(started) << readFile(m_folder.file("cluster.log"));
    }

    void TearDown() override { cluster("stop"); }

    // Runs the script through the shell, with the build folder in its environment. std::system
    // returns 0 only when the shell reports that the script exited with 0.
    int cluster(const std::string& command, const std::string& arguments = "") {
        const std::string line = std::string("TOLKMAPS_BUILD_DIR=") + TOLKMAPS_BINARY_DIR + " " +
                                 TOLKMAPS_SOURCE_DIR + "/scripts/serve-cluster " + command + " --dir " +
                                 m_folder.file("run") + " " + arguments + " >>" + m_folder.file("cluster.log") +
                                 " 2>&1";
        return std::system(line.c_str());
    }

    std::string nginxHost() const { return "127.0.0.1:" + std::to_string(m_port); }
    int copyPort(int copy) const { return m_port + copy; }
    std::string copyLog(int copy) const { return readFile(m_folder.file("run/server-" + std::to_string(copy) + ".log")); }
    // Reads the pid that the script wrote for `name` into the run folder.
    pid_t pidOf(const std::string& name) const { return std::atoi(readFile(m_folder.file("run/" + name + ".pid")).c_str()); }

    // The status of a GET of `target` sent to `port` as a request for the
    // cluster's address, the way nginx passes it on.
    int get(int port, const std::string& target) const {
        // Sending the cluster's Host header to a copy's own port makes a direct request look the
        // same as one that nginx passes on.
        return HeldConnections::requestStatus(
            port, "127.0.0.1", "GET " + target + " HTTP/1.1\r\nHost: " + nginxHost() + "\r\nConnection: close\r\n\r\n");
    }
    // Builds a newly signed login URL on each call and keeps only the path and query from
    // "/Veltar/". The last check of the replay test relies on a second call being a different
    // login.
    std::string loginTarget() const {
        const std::string url = kitLoginUrl("https://" + nginxHost() + "/Veltar/auth", m_account.consumerKey,
                                            m_account.consumerSecret);
        return url.substr(url.find("/Veltar/"));
    }
    static std::string tileTarget() {
        return std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId + "&data=" +
               MapServiceFixture::kLocalVersion + "&quad=00&quad=13";
    }

    ScratchDirectory m_folder;
    Account m_account;
    int m_port = 0;
};

// A login through nginx reaches one copy. Replaying the same target to the other copy directly, or
// through nginx again, gives 401, since both copies check the nonce in the shared Redis.
TEST_F(ClusterIntegrationTest, ALoginAcceptedByOneCopyIsRefusedByTheOther) {
    const std::string login = loginTarget();
    ASSERT_EQ(get(m_port, login), 200);
    // The copy that took the login is the one whose log holds the auth path. Copy 2 is assumed
    // when copy 1's log lacks it.
    const bool firstTookIt = copyLog(1).find("/Veltar/auth?") != std::string::npos;
    const int other = firstTookIt ? 2 : 1;
    EXPECT_EQ(copyLog(other).find("/Veltar/auth?"), std::string::npos);
    EXPECT_EQ(get(copyPort(other), login), 401) << "the replay was accepted by the other copy";
    EXPECT_EQ(get(m_port, login), 401);
    EXPECT_EQ(get(m_port, loginTarget()), 200) << "a fresh login is refused too";
}

TEST_F(ClusterIntegrationTest, WithRedisStoppedLoginsAreRefusedWith503AndTilesStillServed) {
    ASSERT_EQ(kill(pidOf("redis"), SIGTERM), 0);
    // Polls every 100 ms for up to 10 s, with a new login each time, until the copies notice that
    // Redis is gone and answer 503.
    ASSERT_TRUE(waitFor([&] { return get(m_port, loginTarget()) == 503; }, std::chrono::seconds(10),
                        std::chrono::milliseconds(100)));
    // Tile requests need no nonce, so they still get 200 with Redis down.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(get(m_port, tileTarget()), 200);
    EXPECT_NE((copyLog(1) + copyLog(2)).find("nonce store unreachable"), std::string::npos);
}

// Copy 1 is killed just before the eleventh of 30 tile requests. Every request must still get 200,
// so nginx must send them on to copy 2, whose log must then show tile requests.
TEST_F(ClusterIntegrationTest, ACopyKilledMidRunIsTakenOutAndTilesKeepComing) {
    std::map<int, int> statuses;
    for (int i = 0; i < 30; ++i) {
        if (i == 10) {
            ASSERT_EQ(kill(pidOf("server-1"), SIGKILL), 0);
        }
        ++statuses[get(m_port, tileTarget())];
    }
    EXPECT_EQ(statuses[200], 30) << "answers other than 200: " << 30 - statuses[200];
    EXPECT_NE(copyLog(2).find("/Veltar/tiles?"), std::string::npos);
}

}  // namespace
