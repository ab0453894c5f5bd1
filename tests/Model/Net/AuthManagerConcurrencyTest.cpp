/*
 * Logs in once against a local TLS server and then moves the server's clock a day ahead. Four
 * threads then call checkAuth with the new server time and getStatus at the same moment. The test
 * expects no failure in any thread, exactly one extra login request, and m_lastTM set to the new
 * time once waitForRenewal returns. ClockedLogin's mutex lets the test change the Date header
 * while server threads are answering.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AuthManager.h"
#include "HttpDateReader.h"
#include "ScratchDirectory.h"
#include "TlsTestServer.h"

using qiv::AuthManager;

namespace {

// An accepted login body whose service id, division and cache the client reads back.
const char* const kAccepted =
    R"({"status": {"code": "success", "text": "OK"}, "result": {"service_id": "S1", "division": 12, "cache": 64}})";

// Turns a full "Date: ..." line into seconds; if parsing fails the result stays 0, because parse
// leaves the output untouched and its return value is ignored here.
long parseDate(const std::string& line) {
    long time = 0;
    qiv::HttpDateReader::parse(line.substr(std::strlen("Date: ")), &time);
    return time;
}

// Answers every login with the clock the test sets.
class ClockedLogin {
public:
    void setDate(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_date = line;
    }
    // Answers every target with the same accepted body and the current Date line, read under the
    // lock.
    TlsTestServer::Answer operator()(const std::string&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        TlsTestServer::Answer answer;
        answer.body = kAccepted;
        answer.headers = {m_date};
        return answer;
    }

private:
    std::mutex m_mutex;
    std::string m_date;
};

} // namespace

// Tile workers that all see an expired login at once: none of them waits,
// one renewal runs on the renewal worker, and the login is then fresh.
TEST(AuthManagerConcurrencyTest, ExpiredLoginIsRenewedOnceForAllWorkers) {
    // Sets up libcurl globally before any transfer.
    curl_global_init(CURL_GLOBAL_ALL);
    ClockedLogin endpoint;
    endpoint.setDate("Date: Fri, 11 Dec 2026 10:00:00 GMT");
    ScratchDirectory dir;
    TlsTestServer server(dir.path(), [&](const std::string& t) { return endpoint(t); });
    ASSERT_TRUE(server.isRunning());
    // A 24-hour cycle, trusting the test server's own certificate authority file.
    AuthManager::setParams(server.baseUrl() + "/auth", "key", "secret", 24.0, server.caFile(), "");
    std::string serviceId;
    int division = 0;
    int cache = 0;
    ASSERT_EQ(0, AuthManager::Auth(&serviceId, &division, &cache));

    const std::string nextDay = "Date: Sat, 12 Dec 2026 10:00:00 GMT";
    endpoint.setDate(nextDay);
    // The tile time equals the server's new Date, 24 hours after the first login, so the cycle
    // counts as over.
    const long tileTime = parseDate(nextDay);
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            // A non-zero answer from either call counts as a failure.
            if (AuthManager::checkAuth(tileTime) != 0) ++failures;
            if (AuthManager::getStatus() != 0) ++failures;
        });
    }
    for (std::thread& worker : workers) worker.join();
    // The renewal runs on its own worker; waiting for it makes the request count and m_lastTM
    // final before they are checked.
    AuthManager::waitForRenewal();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(2u, server.targets().size()) << "one start-up login and one renewal";
    EXPECT_EQ(tileTime, AuthManager::m_lastTM);
}
