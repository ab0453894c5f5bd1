/*
 * Runs HttpRequest's single and multi transfers against a local TLS server. Its route answers by
 * path: a dated text, a large gzip-compressed text, another date, a 120 KB body, 204, 304 and 404.
 * The tests check bodies, the server time read from the Date header, and which statuses each call
 * counts as success. They also cover the certificate and host-name checks, including the static
 * switch that UnverifiedScope flips. Through PacedProxy they show a slow but moving transfer is
 * kept while a stalled one is dropped after m_lowSpeedSeconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "HttpRequest.h"
#include "PacedProxy.h"
#include "ScratchDirectory.h"
#include "TlsTestServer.h"

using qiv::HttpRequest;

namespace {

const char* const kDateLine = "Date: Fri, 11 Dec 2026 10:30:05 GMT";

// 5000 numbered lines, over 50 KB, which /gzip serves compressed.
std::string bigText() {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "record " + std::to_string(i) + "\n";
    return text;
}

// Unknown paths get 404 with a body; only /ok and /other-date set a Date header.
TlsTestServer::Answer route(const std::string& target) {
    TlsTestServer::Answer answer;
    if (target == "/ok") {
        answer.body = "hello";
        answer.headers = {kDateLine};
    } else if (target == "/gzip") {
        answer.body = bigText();
        answer.gzip = true;
    } else if (target == "/other-date") {
        answer.body = "late";
        answer.headers = {"Date: Sat, 12 Dec 2026 00:00:00 GMT"};
    } else if (target == "/large") {
        answer.body = std::string(120 * 1024, 'x');
    } else if (target == "/no-content") {
        answer.status = 204;
    } else if (target == "/not-modified") {
        answer.status = 304;
    } else {
        answer.status = 404;
        answer.body = "nothing here";
    }
    return answer;
}

// kDateLine in seconds since 1970 UTC.
const long kDateLineTime = 1796985005;

// Switches peer verification off for the test's span and back on.
class UnverifiedScope {
public:
    // Verification comes back on leaving, even when an assertion ends the test early; copying is
    // deleted so only one scope restores it.
    UnverifiedScope() { HttpRequest::setPeerVerification(false); }
    ~UnverifiedScope() { HttpRequest::setPeerVerification(true); }
    UnverifiedScope(const UnverifiedScope&) = delete;
    UnverifiedScope& operator=(const UnverifiedScope&) = delete;
};

std::string text(const std::vector<char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class HttpRequestIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isRunning()); }

    // Trusts the test server's own authority through m_caPath.
    HttpRequest verifyingRequest() const {
        HttpRequest request;
        request.m_caPath = m_server.caFile();
        return request;
    }
    std::string url(const std::string& path) const { return m_server.baseUrl() + path; }

    ScratchDirectory m_dir;
    // m_dir is declared first, so its path exists when the server starts.
    TlsTestServer m_server{m_dir.path(), route};
};

} // namespace

TEST_F(HttpRequestIntegrationTest, SingleFetchesBodyAndServerTime) {
    HttpRequest request = verifyingRequest();
    std::vector<char> body;
    long time = 0;
    // single returns true on success, fills the body and writes the time parsed from Date.
    ASSERT_TRUE(request.single(url("/ok"), &body, &time));
    EXPECT_EQ("hello", text(body));
    EXPECT_EQ(kDateLineTime, time);
    // The request offers gzip in Accept-Encoding.
    EXPECT_NE(std::string::npos, m_server.lastAcceptEncoding().find("gzip"));

    long untouched = 7;
    body.clear();
    ASSERT_TRUE(request.single(url("/gzip"), &body, &untouched)) << "no Date header is no failure";
    EXPECT_EQ(bigText(), text(body)) << "gzip answers arrive decoded";
    // With no Date header the time argument keeps its value.
    EXPECT_EQ(7, untouched);
}

TEST_F(HttpRequestIntegrationTest, SingleCountsOnlyTransferErrors) {
    HttpRequest request = verifyingRequest();
    std::vector<char> body{'x'};
    // A 404 fails and empties the body, while 204 and 304 count as success; a refused connection
    // on port 1 fails and empties the body too.
    EXPECT_FALSE(request.single(url("/missing"), &body, nullptr));
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(request.single(url("/no-content"), &body, nullptr));
    EXPECT_TRUE(request.single(url("/not-modified"), &body, nullptr));

    body = {'x'};
    EXPECT_FALSE(request.single("https://localhost:1/closed-port", &body, nullptr));
    EXPECT_TRUE(body.empty());
}

TEST_F(HttpRequestIntegrationTest, ServerIsVerifiedUnlessVerificationIsSwitchedOffExplicitly) {
    ScratchDirectory otherDir;
    TlsTestServer stranger(otherDir.path(), route);
    std::vector<char> body;

    HttpRequest systemStore;
    EXPECT_FALSE(systemStore.single(url("/ok"), &body, nullptr))
        << "no certificate file: the system trust store, which does not know the test authority";
    {
        // While the scope lasts, a new request skips peer verification; after it ends, a new
        // request verifies again.
        UnverifiedScope off;
        HttpRequest unverified;
        EXPECT_TRUE(unverified.single(url("/ok"), &body, nullptr));
    }
    HttpRequest againVerified;
    EXPECT_FALSE(againVerified.single(url("/ok"), &body, nullptr));

    HttpRequest wrongAuthority;
    // A certificate issued by another test authority is not trusted.
    wrongAuthority.m_caPath = stranger.caFile();
    EXPECT_FALSE(wrongAuthority.single(url("/ok"), &body, nullptr));

    HttpRequest byAddress = verifyingRequest();
    // Reaching the same server by IP address with verification on is expected to succeed.
    EXPECT_TRUE(byAddress.single("https://127.0.0.1:" + std::to_string(m_server.port()) + "/ok",
                                 &body, nullptr));
}

TEST(HttpRequestHostCheckIntegrationTest, HostNameMustMatchTheCertificate) {
    ScratchDirectory dir;
    // The certificate is issued for a different host name, so even the right authority fails on
    // the host check; m_verifyPeer set to false on one request skips it.
    TlsTestServer elsewhere(dir.path(), route, "DNS:elsewhere.test");
    ASSERT_TRUE(elsewhere.isRunning());
    std::vector<char> body;
    HttpRequest verifying;
    verifying.m_caPath = elsewhere.caFile();
    EXPECT_FALSE(verifying.single(elsewhere.baseUrl() + "/ok", &body, nullptr));
    HttpRequest unverified;
    unverified.m_verifyPeer = false;
    EXPECT_TRUE(unverified.single(elsewhere.baseUrl() + "/ok", &body, nullptr));
}

TEST_F(HttpRequestIntegrationTest, MultiFlagsOnlyStatus200AndKeepsBodiesInOrder) {
    HttpRequest request = verifyingRequest();
    std::vector<std::string> urls{url("/missing"), url("/gzip"), url("/ok"), url("/no-content"),
                                  url("/not-modified"), url("/other-date")};
    std::vector<std::vector<char>> bodies(urls.size());
    long time = 0;
    // multi gives one flag per URL, true only for status 200, keeps bodies in URL order, and sets
    // time from a dated answer.
    std::vector<bool> flags = request.multi(urls, &bodies, &time);
    EXPECT_EQ((std::vector<bool>{false, true, true, false, false, true}), flags);
    EXPECT_EQ(bigText(), text(bodies[1]));
    EXPECT_EQ("hello", text(bodies[2]));
    EXPECT_EQ("late", text(bodies[5]));
    // Completion order decides which dated answer is read first; either is a
    // server time, and one of the two it must be.
    long other = kDateLineTime + 13 * 3600 + 29 * 60 + 55;
    // From 10:30:05 to the next midnight is 13 h 29 min 55 s, which gives the time of /other-date.
    EXPECT_TRUE(time == kDateLineTime || time == other) << time;
}

TEST_F(HttpRequestIntegrationTest, MultiWithoutUrlsOrWithAnUnreachableOne) {
    HttpRequest request = verifyingRequest();
    std::vector<std::vector<char>> none;
    // With no URLs, multi returns an empty flag list.
    EXPECT_TRUE(request.multi({}, &none, nullptr).empty());

    std::vector<std::vector<char>> bodies(2);
    // An unreachable URL fails only its own flag.
    std::vector<bool> flags = request.multi({url("/ok"), "https://localhost:1/closed"}, &bodies, nullptr);
    EXPECT_EQ((std::vector<bool>{true, false}), flags);
    EXPECT_EQ("hello", text(bodies[0]));
}

// Through a link that passes the handshake and then 10 KB a second, the
// 120 KB answer takes about 12 s: past any 10 s cap on the whole transfer,
// while a link that stops moving is given up after the low-speed time.
TEST_F(HttpRequestIntegrationTest, ASlowButMovingTransferCompletesWhileAStalledOneIsDropped) {
    const long handshakeBytes = 8 * 1024;
    PacedProxy slow(m_server.port(), 10 * 1024, handshakeBytes);
    HttpRequest request = verifyingRequest();
    std::vector<char> body;
    EXPECT_TRUE(request.single("https://localhost:" + std::to_string(slow.port()) + "/large", &body, nullptr));
    EXPECT_EQ(body.size(), 120u * 1024);

    // A rate of 0 stops the flow after the handshake. With a 2-second low-speed limit the request
    // must give up well before 8 s and leave the body empty.
    PacedProxy stalled(m_server.port(), 0, handshakeBytes);
    request.m_lowSpeedSeconds = 2;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(request.single("https://localhost:" + std::to_string(stalled.port()) + "/large", &body, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(8));
    EXPECT_TRUE(body.empty());
}
