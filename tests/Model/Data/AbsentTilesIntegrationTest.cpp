// Keys the service answers without a tile: remembered for the tile data
// version and not asked for again, while failed and unreadable answers
// leave the key to be asked for again.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "CacheController.h"
#include "DataSourceManager.h"
#include "DataSupplyFixture.h"
#include "ScratchDirectory.h"
#include "Settings.h"
#include "TileBytes.h"
#include "TlsTestServer.h"
#include "WaitFor.h"

using qiv::CacheController;
using qiv::DataSourceManager;

namespace {

// A key the sample store has no tile for.
const std::string kAbsentKey = "3333";

size_t requestsFor(const DataSupplyFixture& supply, const std::string& key) {
    size_t count = 0;
    for (const auto& request : supply.tileRequests())
        count += static_cast<size_t>(std::count(request.begin(), request.end(), key));
    return count;
}

// A tile container around `content` (short length form).
std::string container(const std::string& content) {
    return std::string("ctg") + static_cast<char>(content.size()) + content;
}

// Settings that send tile requests of `quadNum` keys to `server`.
qiv::Settings settingsFor(const TlsTestServer& server, int quadNum) {
    qiv::Settings settings;
    settings.dataHost = "localhost:" + std::to_string(server.port());
    settings.tileCgi = "/tile";
    settings.quadNum = quadNum;
    settings.caPath = server.caFile();
    return settings;
}

// Fetches `keys` as service "svc", tile data version "v1", and answers once
// `requests` requests reached the server and the fetch has ended.
void fetch(const TlsTestServer& server, const std::vector<std::string>& keys, int quadNum,
           size_t requests) {
    DataSourceManager manager(1);
    manager.setInitParams(1, settingsFor(server, quadNum), "svc", 12, "v1", "g1");
    manager.getDataRequest(keys);
    ASSERT_TRUE(waitFor([&] { return server.targets().size() >= requests; }));
}

} // namespace

TEST(AbsentTilesIntegrationTest, AKeyTheServiceLacksIsAskedForOncePerDataVersion) {
    DataSupplyFixture supply;
    const auto& stored = supply.m_service.storedQuadKeys();
    ASSERT_EQ(std::count(stored.begin(), stored.end(), kAbsentKey), 0);
    const qiv::StringPair pair = DataSupplyFixture::cacheKey(kAbsentKey);
    {
        DataSourceManager manager(2);
        supply.configure(manager);
        manager.getDataRequest({kAbsentKey});
        ASSERT_TRUE(waitFor([&] { return manager.isAbsent(kAbsentKey); }))
            << supply.m_service.serverOutput();
        for (int frame = 0; frame < 5; ++frame) manager.getDataRequest({kAbsentKey});
    }
    ASSERT_TRUE(waitFor([&] { return requestsFor(supply, kAbsentKey) >= 1; }));
    EXPECT_EQ(requestsFor(supply, kAbsentKey), 1u);

    // Another tile data version knows nothing of it. The service has no
    // such version and answers 404: a failure, which settles nothing, so
    // the key is asked for again.
    {
        DataSourceManager other(1);
        supply.configure(other, "19990101");
        EXPECT_FALSE(other.isAbsent(kAbsentKey));
        other.getDataRequest({kAbsentKey});
        ASSERT_TRUE(waitFor([&] {
            other.getDataRequest({kAbsentKey});
            return requestsFor(supply, kAbsentKey) >= 3;
        }));
    }
    EXPECT_FALSE(CacheController::isAbsent(pair, "19990101"));
    EXPECT_TRUE(CacheController::isAbsent(pair, MapServiceFixture::kLocalVersion));

    // Cleared caches forget it.
    CacheController::clearMemory();
    EXPECT_FALSE(CacheController::isAbsent(pair, MapServiceFixture::kLocalVersion));
}

TEST(AbsentTilesIntegrationTest, OnlyAWholeAnswerWithoutTheKeySaysThereIsNoTile) {
    struct AnswerCase {
        const char* what;
        int status;
        std::string body;
        bool absent;
    };
    const std::string key = "0123";
    const std::vector<AnswerCase> cases = {
        {"an empty container", 200, container(""), true},
        {"a container holding another key only", 200, container(tileBytes("0120")), true},
        {"a container holding the key", 200, container(tileBytes(key)), false},
        {"a server error", 500, container(""), false},
        {"no body at all", 200, "", false},
        {"a container cut short", 200, container(tileBytes("0120")).substr(0, 6), false},
        {"bytes that are no container", 200, "<html>busy</html>", false},
    };
    std::atomic<size_t> current{0};
    ScratchDirectory folder;
    TlsTestServer server(folder.path(), [&](const std::string&) {
        TlsTestServer::Answer answer;
        answer.status = cases[current].status;
        answer.body = cases[current].body;
        return answer;
    });
    for (current = 0; current < cases.size(); ++current) {
        const AnswerCase& answer = cases[current];
        SCOPED_TRACE(answer.what);
        CacheController::clearMemory();
        fetch(server, {key}, 4, server.targets().size() + 1);
        EXPECT_EQ(CacheController::isAbsent({"svc", key}, "v1"), answer.absent);
    }
    CacheController::clearMemory();
}

TEST(AbsentTilesIntegrationTest, WhatARequestAnsweredIsKeptWhenAnotherRequestOfTheFetchFails) {
    // One key per request: one tile, one key without a tile, one failure.
    ScratchDirectory folder;
    TlsTestServer server(folder.path(), [](const std::string& target) {
        TlsTestServer::Answer answer;
        if (target.find("quad=0123") != std::string::npos) {
            answer.body = container(tileBytes("0123"));
        } else if (target.find("quad=0122") != std::string::npos) {
            answer.body = container("");
        } else {
            answer.status = 500;
        }
        return answer;
    });
    CacheController::clearMemory();
    fetch(server, {"0121", "0122", "0123"}, 1, 3);
    EXPECT_TRUE(CacheController::existMemory({"svc", "0123"}));
    EXPECT_TRUE(CacheController::isAbsent({"svc", "0122"}, "v1"));
    EXPECT_FALSE(CacheController::existMemory({"svc", "0121"}));
    EXPECT_FALSE(CacheController::isAbsent({"svc", "0121"}, "v1"));
    CacheController::clearMemory();
}
