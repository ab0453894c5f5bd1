/*
 * Tests AuthManager's login and renewal against a local TLS server whose answer LoginEndpoint
 * sets: accepted or refused, with or without a Date header. requests() counts the targets the
 * server has received, which is how the tests see how many logins ran, retries included. SetUp
 * resets the static login time and status and sets a 24-hour cycle; a test that needs another
 * cycle calls login again before Auth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "AuthManager.h"
#include "HttpDateReader.h"
#include "ScratchDirectory.h"
#include "TlsTestServer.h"

using qiv::AuthManager;

namespace {

// The server time every dated answer carries; loginTime gives it in seconds.
const char* const kDateLine = "Date: Fri, 11 Dec 2026 10:30:05 GMT";
const char* const kAccepted =
    R"({"status": {"code": "success", "text": "OK"}, "result": {"service_id": "S1", "division": 12, "cache": 64}})";
const char* const kRefused = R"({"status": {"code": "error", "text": "bad signature"}})";

long loginTime() {
    long time = 0;
    qiv::HttpDateReader::parse(std::string(kDateLine).substr(std::strlen("Date: ")), &time);
    return time;
}

// A login endpoint whose verdict the test switches.
class LoginEndpoint {
public:
    // The lock keeps server threads from reading the two flags half-changed.
    void accept(bool accepted, bool dated = true) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_accepted = accepted;
        m_dated = dated;
    }
    // A refused answer carries the error status and no result.
    TlsTestServer::Answer operator()(const std::string&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        TlsTestServer::Answer answer;
        answer.body = m_accepted ? kAccepted : kRefused;
        if (m_dated) answer.headers = {kDateLine};
        return answer;
    }

private:
    std::mutex m_mutex;
    bool m_accepted = true;
    bool m_dated = true;
};

class AuthManagerRenewalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning());
        AuthManager::m_lastTM = 0;
        AuthManager::m_status = 3;
        login(24.0);
    }
    void login(double cycle) {
        AuthManager::setParams(m_server.baseUrl() + "/auth", "kit key", "kit secret", cycle,
                               m_server.caFile(), "");
    }
    size_t requests() const { return m_server.targets().size(); }

    LoginEndpoint m_endpoint;
    ScratchDirectory m_dir;
    // Declared after m_endpoint and m_dir, so both exist when the server starts and its handler
    // calls m_endpoint.
    TlsTestServer m_server{m_dir.path(), [this](const std::string& t) { return m_endpoint(t); }};
};

} // namespace

TEST_F(AuthManagerRenewalTest, LoginSendsASignedRequestAndReadsTheAccount) {
    std::string serviceId;
    int division = 0;
    int cache = 0;
    ASSERT_EQ(0, AuthManager::Auth(&serviceId, &division, &cache));
    EXPECT_EQ("S1", serviceId);
    EXPECT_EQ(12, division);
    EXPECT_EQ(64, cache);
    EXPECT_EQ(0, AuthManager::getStatus());
    // m_lastTM takes the server's Date, not the local clock.
    EXPECT_EQ(loginTime(), AuthManager::m_lastTM);

    ASSERT_EQ(1u, requests());
    std::string target = m_server.targets()[0];
    // The query starts at the auth path and sends the key percent-encoded (the space becomes %20)
    // as both client id and consumer key, with an HMAC-SHA1 signature, a nonce and a timestamp.
    EXPECT_EQ(0u, target.find("/auth?")) << target;
    for (const char* part : {"if_clientid=kit%20key", "oauth_consumer_key=kit%20key",
                             "oauth_signature_method=HMAC-SHA1", "oauth_signature=",
                             "oauth_nonce=", "oauth_timestamp="}) {
        EXPECT_NE(std::string::npos, target.find(part)) << part << " in " << target;
    }
    EXPECT_EQ(std::string::npos, target.find("oauth_token=")) << "no token is sent";
}

TEST_F(AuthManagerRenewalTest, RefusedLoginIsTriedFourTimes) {
    m_endpoint.accept(false);
    std::string serviceId;
    int division = 0;
    int cache = 0;
    EXPECT_EQ(3, AuthManager::Auth(&serviceId, &division, &cache));
    std::vector<std::string> targets = m_server.targets();
    // A refused login is sent four times in all before Auth answers 3.
    ASSERT_EQ(4u, targets.size());
    std::sort(targets.begin(), targets.end());
    // After sorting, equal targets would sit side by side, so adjacent_find finding none shows all
    // four differ.
    EXPECT_EQ(targets.end(), std::adjacent_find(targets.begin(), targets.end()))
        << "every attempt carries its own signature and nonce";
    EXPECT_EQ(3, AuthManager::getStatus());
}

TEST_F(AuthManagerRenewalTest, CheckAuthRenewsOnTheWorkerOnlyWhenTheCycleIsOver) {
    std::string serviceId;
    int division = 0;
    int cache = 0;
    ASSERT_EQ(0, AuthManager::Auth(&serviceId, &division, &cache));
    long login = AuthManager::m_lastTM;

    // One minute short of 24 hours nothing is renewed, so one request remains after waiting.
    EXPECT_EQ(0, AuthManager::checkAuth(login + 23 * 3600 + 59 * 60));
    AuthManager::waitForRenewal();
    EXPECT_EQ(1u, requests());
    // At exactly 24 hours a renewal runs, making two requests.
    EXPECT_EQ(0, AuthManager::checkAuth(login + 24 * 3600));
    AuthManager::waitForRenewal();
    EXPECT_EQ(2u, requests());

    // A refused renewal shows in the status; the check answers the status it finds.
    m_endpoint.accept(false);
    // Every accepted answer carries the same Date, so m_lastTM stays at login and login + 48 h is
    // past the cycle for both checks below.
    EXPECT_EQ(0, AuthManager::checkAuth(login + 48 * 3600));
    AuthManager::waitForRenewal();
    EXPECT_EQ(3, AuthManager::getStatus());
    m_endpoint.accept(true);
    EXPECT_EQ(3, AuthManager::checkAuth(login + 48 * 3600));
    AuthManager::waitForRenewal();
    EXPECT_EQ(0, AuthManager::getStatus());
    // Two accepted logins, four refused tries, then one accepted renewal.
    EXPECT_EQ(2u + 4u + 1u, requests()) << "the refused renewal tried four times";
}

TEST_F(AuthManagerRenewalTest, CycleZeroLogsInOnEveryServerTime) {
    // With a zero-hour cycle, each checkAuth starts a renewal even at the last login's own time,
    // so three checks plus the first login make four requests.
    login(0.0);
    std::string serviceId;
    int division = 0;
    int cache = 0;
    ASSERT_EQ(0, AuthManager::Auth(&serviceId, &division, &cache));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, AuthManager::checkAuth(AuthManager::m_lastTM));
        AuthManager::waitForRenewal();
    }
    EXPECT_EQ(4u, requests());
}

TEST_F(AuthManagerRenewalTest, AnswerWithoutDateLeavesTheLoginUndated) {
    m_endpoint.accept(true, false);
    // A non-zero start shows that the undated answer sets m_lastTM to 0 rather than leaving it
    // alone.
    AuthManager::m_lastTM = 12345;
    std::string serviceId;
    int division = 0;
    int cache = 0;
    ASSERT_EQ(0, AuthManager::Auth(&serviceId, &division, &cache));
    EXPECT_EQ(0, AuthManager::m_lastTM);
    // With no login time, a dated tile time is past the cycle and starts a renewal.
    EXPECT_EQ(0, AuthManager::checkAuth(loginTime()));
    AuthManager::waitForRenewal();
    EXPECT_EQ(2u, requests()) << "the first dated tile answer triggers a new login";
}
