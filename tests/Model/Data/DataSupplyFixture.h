/*
 * Sets up a test fixture around a running map service. It parses the configuration that the
 * service serves, points those settings at the service and at a scratch cache directory, logs in
 * through AuthManager, and copies the result into CacheController's static state. The
 * constructor's order matters: the settings must be redirected before logIn reads authDir, and
 * before CacheController copies them. Tests pass the same settings to a DataSourceManager through
 * configure, then read what reached the server with tileRequests and logLines. Both of those
 * re-scan the whole server log on each call.
 */
#ifndef TOLKMAPS_TESTS_DATASUPPLYFIXTURE_H
#define TOLKMAPS_TESTS_DATASUPPLYFIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AuthManager.h"
#include "CacheController.h"
#include "DataSourceManager.h"
#include "Initializer.h"
#include "LocalCache.h"
#include "MapServiceFixture.h"
#include "ScratchDirectory.h"
#include "Settings.h"
#include "WaitFor.h"

// The tile supply wired to the real map service, as start-up leaves it: the
// settings read from the served configuration, logged in, the disk cache
// enabled in a fresh directory. Each test starts with empty caches.
class DataSupplyFixture {
public:
    explicit DataSupplyFixture(const MapServiceFixture::Options& options = MapServiceFixture::Options())
        : m_service(options) {
        // The configuration comes from the running service, so parsing sees the same bytes a
        // client downloads. A parse failure is recorded, but the constructor goes on with whatever
        // Initializer holds.
        const MapServiceFixture::Response config = m_service.get("/Veltar/config.json");
        EXPECT_TRUE(qiv::Initializer::parse(std::vector<char>(config.body.begin(), config.body.end())));
        // Copied out of Initializer's static settings, so the fields below can be overridden
        // without changing Initializer's own copy.
        m_setting = qiv::Initializer::m_setting;
        m_setting.configHost = m_service.host();
        m_setting.dataHost = m_service.host();
        m_setting.caPath = m_service.caFile();
        m_setting.cacheDir = m_cache.path();
        m_setting.mode = 1;
        // The return code of Auth is discarded here, so a failed login does not stop the fixture
        // from finishing set-up.
        logIn(m_service.account().consumerSecret, m_setting.authCycle);
        qiv::CacheController::m_setting = m_setting;
        qiv::CacheController::m_cid = serviceId();
        qiv::CacheController::clearMemory();
        qiv::CacheController::createDirs();
        qiv::CacheController::setEnabled(true);
        // 100u << 20 is 100 MiB.
        qiv::CacheController::setSize(100u << 20);
    }
    ~DataSupplyFixture() {
        qiv::CacheController::clearMemory();
        qiv::CacheController::setEnabled(false);
    }

    // Sets the login parameters for later logins.
    void setLogin(const std::string& secret, double cycleHours) {
        // The auth URL is the service base URL followed by the configured auth directory. The
        // consumer key always comes from the service account, and only the secret and cycle are
        // chosen by the caller.
        qiv::AuthManager::setParams(m_service.baseUrl() + m_setting.authDir,
                                    m_service.account().consumerKey, secret, cycleHours,
                                    m_service.caFile(), "");
    }
    // Sets the login parameters and logs in; answers AuthManager's result.
    int logIn(const std::string& secret, double cycleHours) {
        setLogin(secret, cycleHours);
        // Auth writes the id, division and cache values through these pointers; they are dropped,
        // and only the return code is kept.
        std::string id;
        int division = 0;
        int cache = 0;
        return qiv::AuthManager::Auth(&id, &division, &cache);
    }

    void configure(qiv::DataSourceManager& manager,
                   const std::string& localVersion = MapServiceFixture::kLocalVersion) const {
        manager.setInitParams(m_setting.mode, m_setting, serviceId(), m_service.account().division,
                              localVersion, MapServiceFixture::kGlobalVersion);
    }

    static std::string serviceId() { return MapServiceFixture::kServiceId; }
    static qiv::StringPair cacheKey(const std::string& key) { return {serviceId(), key}; }
    // The cache directory, the local path, LocalCache's value for the (service id, key) pair, then
    // local.dat.
    std::string tileFile(const std::string& key) const {
        return m_setting.cacheDir + m_setting.localPath + "/" +
               qiv::LocalCache::createValue(cacheKey(key)) + "/local.dat";
    }

    // The quad keys of each tile request the server logged, in arrival order.
    std::vector<std::vector<std::string>> tileRequests() const {
        std::vector<std::vector<std::string>> requests;
        std::istringstream lines(m_service.serverOutput());
        std::string line;
        while (std::getline(lines, line)) {
            // Every logged GET of the tile CGI with a query adds one entry, even one that carries
            // no quad parameter.
            if (line.find(" GET " + m_setting.tileCgi + "?") == std::string::npos) continue;
            std::vector<std::string> keys;
            for (size_t at = line.find("&quad="); at != std::string::npos; at = line.find("&quad=", at + 1)) {
                const size_t start = at + 6;
                // The key runs to the next & or space. For example, "GET /t?x=1&quad=120&quad=121
                // HTTP" yields 120 and 121. If neither follows, npos minus start makes substr take
                // the rest of the line.
                keys.push_back(line.substr(start, line.find_first_of("& ", start) - start));
            }
            requests.push_back(keys);
        }
        return requests;
    }
    // Lines of the server log containing `text`.
    int logLines(const std::string& text) const {
        // Counts lines, not occurrences: a line holding text twice counts once.
        std::istringstream lines(m_service.serverOutput());
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    MapServiceFixture m_service;
    ScratchDirectory m_cache;
    qiv::Settings m_setting;
};

#endif
