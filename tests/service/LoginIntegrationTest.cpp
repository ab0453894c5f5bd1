// Logging in to the map service the way the kit does: a GET signed with
// liboauth's oauth_sign_url2 (HMAC-SHA1, consumer key and secret, no token).

#include "LoginUrls.h"
#include "MapServiceFixture.h"
#include "QueryParams.h"
#include "RedisNonceStore.h"
#include "RedisServerFixture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <ctime>
#include <set>
#include <thread>
#include <vector>

using namespace tolkmaps::service;

namespace {

// The OAuth signature covers this base URL, so every URL here is signed for, and sent to, the same
// path.
std::string loginBase(const MapServiceFixture& service) { return service.baseUrl() + "/Veltar/auth"; }

// The kit's login URL for the service's account, or for other credentials.
std::string serviceLoginUrl(const MapServiceFixture& service, const std::string& key, const std::string& secret) {
    // The escaped key goes in as if_clientid, then liboauth appends the oauth_ parameters with its
    // own timestamp and nonce and the signature, so each call yields a distinct URL.
    return kitLoginUrl(loginBase(service), key, secret);
}

std::string serviceLoginUrl(const MapServiceFixture& service) {
    // The fixture's own account, which the service knows, so a URL from here should be accepted
    // exactly once.
    return serviceLoginUrl(service, service.account().consumerKey, service.account().consumerSecret);
}

std::string serviceHandSignedUrl(const MapServiceFixture& service, const std::string& secret, time_t timestamp,
                          const std::string& nonce) {
    // Only secret, timestamp and nonce vary; the key is always the fixture's, so a refusal can be
    // pinned on the chosen values.
    return handSignedLoginUrl(loginBase(service), service.account().consumerKey, secret, timestamp, nonce);
}

// A parse error fails the current test through EXPECT_TRUE but root is still returned, so the
// caller goes on and reports its own mismatches as well.
picojson::value parse(const std::string& body) {
    picojson::value root;
    EXPECT_TRUE(picojson::parse(root, body).empty()) << body;
    return root;
}

// One service serves every test in the suite, so nonces it recorded carry over between tests;
// every hand-signed URL in the suite therefore uses a nonce string no other test uses.
class LoginIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new MapServiceFixture(); }
    // The pointer is reset after deletion so nothing is left pointing at the freed fixture.
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    MapServiceFixture& service() { return *s_service; }
    std::string loginBase() { return ::loginBase(service()); }
    // Inside test bodies this member hides the free kitLoginUrl from LoginUrls.h; it takes only
    // key and secret and fills in the running service's base.
    std::string kitLoginUrl(const std::string& key, const std::string& secret) {
        return serviceLoginUrl(service(), key, secret);
    }
    std::string handSignedUrl(const std::string& secret, time_t timestamp, const std::string& nonce) {
        return serviceHandSignedUrl(service(), secret, timestamp, nonce);
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static MapServiceFixture* s_service;
};

MapServiceFixture* LoginIntegrationTest::s_service = nullptr;

TEST_F(LoginIntegrationTest, KitSignedLoginAnswersTheAccount) {
    const Account& account = service().account();
    auto response = service().getUrl(kitLoginUrl(account.consumerKey, account.consumerSecret),
                                     MapServiceFixture::Encoding::GzipDecoded);
    // The status is checked first because a refused login has no result to compare; the body is
    // gzip-decoded so it can be parsed as JSON.
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_FALSE(response.header("date").empty());
    picojson::value root = parse(response.body);
    EXPECT_EQ(root.get("status").get("code").get<std::string>(), "success");
    EXPECT_EQ(root.get("status").get("text").get<std::string>(), "OK");
    const picojson::value& result = root.get("result");
    EXPECT_EQ(result.get("service_id").get<std::string>(), account.serviceId);
    // picojson holds every JSON number as a double, hence get<double>() for division and cache.
    EXPECT_EQ(result.get("division").get<double>(), account.division);
    EXPECT_EQ(result.get("cache").get<double>(), account.cacheMiB);
}

TEST_F(LoginIntegrationTest, ReplayedLoginIsRefused) {
    const Account& account = service().account();
    // One URL carries one nonce, so sending it twice is a replay: the first answer is 200, the
    // second 401 with no result.
    const std::string url = kitLoginUrl(account.consumerKey, account.consumerSecret);
    ASSERT_EQ(service().getUrl(url).status, 200);
    auto replay = service().getUrl(url);
    EXPECT_EQ(replay.status, 401);
    EXPECT_FALSE(parse(replay.body).contains("result"));
}

TEST_F(LoginIntegrationTest, FailedLoginsAnswerNoSuccessAndNoAccountData) {
    const Account& account = service().account();
    // An hour either side of now is outside the accepted window; a 10 s old timestamp is inside
    // it.
    const time_t now = time(nullptr);
    struct Case {
        const char* what;
        std::string url;
        long status;
    };
    std::string withoutSignature = kitLoginUrl(account.consumerKey, account.consumerSecret);
    // Drops everything from &oauth_signature= on, so the URL has no signature, and any parameter
    // after it goes too.
    withoutSignature = withoutSignature.substr(0, withoutSignature.find("&oauth_signature="));
    // Malformed requests (no signature, a doubled oauth_nonce, no query at all) are expected as
    // 400; well-formed ones that fail a check are expected as 401.
    const std::vector<Case> cases{
        {"wrong secret", kitLoginUrl(account.consumerKey, "not-the-secret"), 401},
        {"unknown consumer key", kitLoginUrl("nobody", account.consumerSecret), 401},
        {"stale timestamp", handSignedUrl(account.consumerSecret, now - 3600, "stale-nonce"), 401},
        {"future timestamp", handSignedUrl(account.consumerSecret, now + 3600, "future-nonce"), 401},
        {"no signature", withoutSignature, 400},
        {"repeated nonce parameter",
         kitLoginUrl(account.consumerKey, account.consumerSecret) + "&oauth_nonce=again", 400},
        {"no parameters", loginBase(), 400},
    };
    // Distinct 401 bodies; a single entry after the loop means every refusal read the same, so the
    // body does not tell which check failed.
    std::set<std::string> refusals;
    for (const Case& c : cases) {
        auto response = service().getUrl(c.url);
        EXPECT_EQ(response.status, c.status) << c.what;
        if (response.status == 401) refusals.insert(response.body);
        picojson::value root = parse(response.body);
        ASSERT_TRUE(root.is<picojson::object>()) << c.what;
        // to_str() rather than get<std::string>() so a missing or non-string code still compares
        // instead of tripping picojson's type assertion.
        EXPECT_NE(root.get("status").get("code").to_str(), "success") << c.what;
        EXPECT_FALSE(root.contains("result")) << c.what;
    }
    // An unknown key reads the same as a wrong secret.
    EXPECT_EQ(refusals.size(), 1u);
}

TEST_F(LoginIntegrationTest, HandSignedLoginInsideTheWindowIsAccepted) {
    // The same signing as above, fresh: shows that the refusals above come
    // from the timestamps alone.
    auto response = service().getUrl(handSignedUrl(service().account().consumerSecret,
                                                   time(nullptr) - 10, "fresh-nonce"));
    EXPECT_EQ(response.status, 200) << response.body;
}

TEST_F(LoginIntegrationTest, OverLongNoncesAreRefusedWith400) {
    const std::string secret = service().account().consumerSecret;
    // kMaxNonceBytes is the longest accepted nonce: exactly that many bytes gives 200, one more
    // byte or 6000 bytes gives 400.
    const std::string longest(OAuthVerifier::kMaxNonceBytes, 'a');
    EXPECT_EQ(service().getUrl(handSignedUrl(secret, time(nullptr), longest)).status, 200);
    for (size_t length : {OAuthVerifier::kMaxNonceBytes + 1, size_t(6000)})
        EXPECT_EQ(service().getUrl(handSignedUrl(secret, time(nullptr), std::string(length, 'b'))).status, 400)
            << length;
}

TEST_F(LoginIntegrationTest, CredentialsNeverReachTheLog) {
    const Account& account = service().account();
    service().getUrl(kitLoginUrl(account.consumerKey, account.consumerSecret));
    // The service logs a request after answering it.
    EXPECT_TRUE(waitFor(
        [&] { return service().serverOutput().find("/Veltar/auth?") != std::string::npos; }));
    const std::string log = service().serverOutput();
    // The URL carries the key twice, as if_clientid and oauth_consumer_key, so passing requires
    // the logged request to leave those values out.
    EXPECT_EQ(log.find(account.consumerKey), std::string::npos);
    EXPECT_EQ(log.find(account.consumerSecret), std::string::npos);
}

// Logins with the nonces kept in Redis, where every copy of the server
// records them; a RedisNonceStore of the test's own plays another copy.
class RedisLoginIntegrationTest : public ::testing::Test {
protected:
    // m_redis is declared before m_service and m_otherCopy, so it is constructed first and its
    // url() is ready for them; moving it below them would hand them an unconstructed fixture.
    RedisLoginIntegrationTest() : m_service(withRedis(m_redis)), m_otherCopy(address(), 300) {}

    static MapServiceFixture::Options withRedis(const RedisServerFixture& redis) {
        MapServiceFixture::Options options;
        // Floods of logins come from one address.
        options.extraArguments = {"--nonce-store", redis.url(), "--max-connections-per-address", "100000"};
        return options;
    }
    RedisAddress address() const { return *RedisAddress::parse(m_redis.url()); }
    static std::string nonceOf(const std::string& url) {
        return QueryParams::single(QueryParams::parse(url.substr(url.find('/', 8))), "oauth_nonce");
    }
    NonceStore::Outcome recordAtOtherCopy(const std::string& nonce) {
        const time_t now = time(nullptr);
        // Records the nonce as another copy of the server would, under the service's key with now
        // for both time arguments, so the outcome shows what the shared Redis already holds.
        return m_otherCopy.record(m_service.account().consumerKey, nonce, now, now);
    }

    RedisServerFixture m_redis;
    MapServiceFixture m_service;
    RedisNonceStore m_otherCopy;
};

TEST_F(RedisLoginIntegrationTest, ALoginIsAcceptedOnceAcrossCopies) {
    const std::string url = serviceLoginUrl(m_service);
    ASSERT_EQ(m_service.getUrl(url).status, 200);
    // The service's accepted login is seen by the other copy: the same nonce there comes back
    // Replayed.
    EXPECT_EQ(recordAtOtherCopy(nonceOf(url)), NonceStore::Outcome::Replayed);

    const std::string seenElsewhere = serviceHandSignedUrl(m_service, m_service.account().consumerSecret, time(nullptr),
                                                    "nonce-of-another-copy");
    // The reverse direction: a nonce first recorded by the other copy makes the service refuse a
    // correctly signed login with 401.
    ASSERT_EQ(recordAtOtherCopy("nonce-of-another-copy"), NonceStore::Outcome::New);
    EXPECT_EQ(m_service.getUrl(seenElsewhere).status, 401);
}

TEST_F(RedisLoginIntegrationTest, WithoutRedisLoginsAreRefusedWith503AndTilesStillServed) {
    // With Redis stopped, logins, which need the nonce store, are refused with 503, while tiles
    // and config.json keep answering 200.
    m_redis.stop();
    auto refused = m_service.getUrl(serviceLoginUrl(m_service));
    EXPECT_EQ(refused.status, 503);
    EXPECT_FALSE(parse(refused.body).contains("result"));
    EXPECT_NE(m_service.serverOutput().find("nonce store unreachable"), std::string::npos);
    const std::string tiles = std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId + "&data=" +
                              MapServiceFixture::kLocalVersion + "&quad=00";
    EXPECT_EQ(m_service.get(tiles).status, 200);
    EXPECT_EQ(m_service.get("/Veltar/config.json").status, 200);

    m_redis.start();
    // Every attempt builds a fresh URL, so no retry is refused as a replay; polling every 100 ms
    // for up to 10 s gives the service time to reconnect.
    EXPECT_TRUE(waitFor([&] { return m_service.getUrl(serviceLoginUrl(m_service)).status == 200; },
                        std::chrono::seconds(10), std::chrono::milliseconds(100)))
        << "logins were not accepted again once Redis was back";
}

// Logins sent at once, each on a thread of its own, with the time each
// answer came.
struct ConcurrentLogins {
    using Clock = std::chrono::steady_clock;
    // Parallel vectors: urls[i] is sent on threads[i], its answer lands in responses[i] and its
    // arrival time in answered[i].
    std::vector<std::string> urls;
    std::vector<MapServiceFixture::Response> responses;
    std::vector<Clock::time_point> answered;
    std::vector<std::thread> threads;

    // responses and answered are sized, and all urls built, before any thread starts, so each
    // thread writes only its own slot and no vector grows while threads use it; service must
    // outlive the threads, which hold it by reference.
    ConcurrentLogins(const MapServiceFixture& service, size_t count)
        : responses(count), answered(count) {
        for (size_t i = 0; i < count; ++i) urls.push_back(serviceLoginUrl(service));
        for (size_t i = 0; i < count; ++i)
            threads.emplace_back([this, &service, i] {
                responses[i] = service.getUrl(urls[i]);
                answered[i] = Clock::now();
            });
    }
    void join() {
        for (std::thread& thread : threads) thread.join();
        // Clearing after joining lets the destructor call join() again harmlessly after an
        // explicit join.
        threads.clear();
    }
    // Joining here keeps threads from writing into destroyed vectors and avoids destroying a
    // joinable std::thread, which calls std::terminate.
    ~ConcurrentLogins() { join(); }
};

TEST_F(RedisLoginIntegrationTest, DuringARedisPauseLoginsAre503WithRetryAfterAndOtherRequestsGoOn) {
    m_redis.pause();
    // More logins than serving threads: with a round trip to Redis on a
    // serving thread, every thread would be held up.
    ConcurrentLogins logins(m_service, 8);
    // Gives the eight logins 200 ms to reach the service before the config requests are timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto configAsked = ConcurrentLogins::Clock::now();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_service.get("/Veltar/config.json").status, 200);
    const auto configAnswered = ConcurrentLogins::Clock::now();
    logins.join();
    m_redis.resume();
    for (size_t i = 0; i < logins.urls.size(); ++i) {
        EXPECT_EQ(logins.responses[i].status, 503) << "login " << i;
        // Retry-After of 1 asks the client to retry after one second.
        EXPECT_EQ(logins.responses[i].header("retry-after"), "1") << "login " << i;
        // Every login answered after the last config answer, so config requests were served while
        // logins were still waiting on Redis.
        EXPECT_LT(configAnswered, logins.answered[i]) << "configuration waited for login " << i;
    }
    EXPECT_LT(configAnswered - configAsked, std::chrono::seconds(1));
    // Their writes land once Redis thaws and are taken back: the client's
    // retry of the same login is accepted, not refused as a replay.
    for (const std::string& url : logins.urls)
        EXPECT_TRUE(waitFor([&] { return m_service.getUrl(url).status == 200; }, std::chrono::seconds(10),
                            std::chrono::milliseconds(100)))
            << "the retry of a login refused during the pause was never accepted";
}

TEST_F(RedisLoginIntegrationTest, LoginsWaitOutAShortRedisPause) {
    m_redis.pause();
    ConcurrentLogins logins(m_service, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // Redis resumes before join() so the logins still waiting can finish against a live store; all
    // three are expected to come back 200 and their replays 401.
    m_redis.resume();
    logins.join();
    for (size_t i = 0; i < logins.urls.size(); ++i) {
        EXPECT_EQ(logins.responses[i].status, 200) << "login " << i;
        EXPECT_EQ(m_service.getUrl(logins.urls[i]).status, 401) << "replay of login " << i;
    }
}

// The test expects the recorded nonce to survive a restart, so the replay is still 401, while a
// fresh login is accepted once Redis is back.
TEST_F(RedisLoginIntegrationTest, AReplayIsRefusedAfterARedisRestart) {
    const std::string url = serviceLoginUrl(m_service);
    ASSERT_EQ(m_service.getUrl(url).status, 200);
    m_redis.stop();
    m_redis.start();
    EXPECT_EQ(m_service.getUrl(url).status, 401);
    EXPECT_EQ(m_service.getUrl(serviceLoginUrl(m_service)).status, 200);
}

TEST_F(RedisLoginIntegrationTest, AFullRedisRefusesNewLoginsAndForgetsNoAcceptedOne) {
    const std::string first = serviceLoginUrl(m_service);
    ASSERT_EQ(m_service.getUrl(first).status, 200);
    // Room for a few hundred more nonces.
    const std::string info = m_redis.command("INFO memory");
    const size_t at = info.find("used_memory:");
    ASSERT_NE(at, std::string::npos);
    // The 12 skipped characters are "used_memory:"; maxmemory is then capped 60 KiB above current
    // use, e.g. 1000000 used gives a cap of 1061440.
    const long used = std::stol(info.substr(at + 12));
    m_redis.command("CONFIG SET maxmemory " + std::to_string(used + 60 * 1024));
    MapServiceFixture::Response refused;
    // Stops at the first 503 or after 5000 logins; any status other than 200 or 503 fails at once.
    for (int i = 0; i < 5000 && refused.status != 503; ++i) {
        // kMaxNonceBytes - 6 letters plus a six-digit number from 100000 to 104999 makes every
        // nonce full length and distinct, so memory fills in the fewest logins.
        const std::string nonce(OAuthVerifier::kMaxNonceBytes - 6, 'n');
        refused = m_service.getUrl(serviceHandSignedUrl(m_service, m_service.account().consumerSecret, time(nullptr),
                                                        nonce + std::to_string(100000 + i)));
        ASSERT_TRUE(refused.status == 200 || refused.status == 503) << refused.status;
    }
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.body.find("nonce store unavailable"), std::string::npos) << refused.body;
    EXPECT_EQ(refused.header("retry-after"), "1");
    // A full Redis refuses writes, so a replay is refused too (401, or 503
    // when its write is refused before the key is looked at): never accepted.
    EXPECT_NE(m_service.getUrl(first).status, 200);
    EXPECT_NE(m_service.serverOutput().find("OOM"), std::string::npos) << "the refusal went unlogged";
    m_redis.command("CONFIG SET maxmemory 64mb");
    // With room again, the first login's nonce must still be there, showing the cap refused new
    // writes rather than evicting recorded ones.
    EXPECT_EQ(m_service.getUrl(first).status, 401) << "an accepted nonce was evicted";
}

TEST(RedisNonceStoreIntegrationTest, RecordsEachPairOnceAndForgetsItAfterTheWindow) {
    RedisServerFixture redis;
    const RedisAddress address = *RedisAddress::parse(redis.url());
    RedisNonceStore first(address, 1, 1);
    RedisNonceStore second(address, 1, 1);
    const time_t now = time(nullptr);
    EXPECT_EQ(first.record("ab", "c", now, now), NonceStore::Outcome::New);
    EXPECT_EQ(second.record("ab", "c", now, now), NonceStore::Outcome::Replayed);
    // (ab, c) and (a, bc) join to the same text yet are distinct pairs, so key and nonce are kept
    // apart in the stored entry.
    EXPECT_EQ(second.record("a", "bc", now, now), NonceStore::Outcome::New);
    // The same nonce under another key is a new pair.
    EXPECT_EQ(first.record("other", "c", now, now), NonceStore::Outcome::New);
    // Entries expire once no copy could take their timestamp any more.
    EXPECT_TRUE(waitFor([&] { return first.record("ab", "c", now, now) == NonceStore::Outcome::New; },
                        std::chrono::seconds(10), std::chrono::milliseconds(200)));
}

TEST(RedisNonceStoreIntegrationTest, UnreachableRedisIsUnavailableNeverNew) {
    // Nothing listens on a free loopback port, so every connection attempt fails.
    RedisNonceStore nowhere(RedisAddress{"127.0.0.1", MapServiceFixture::freeLoopbackPort()}, 300);
    const time_t now = time(nullptr);
    EXPECT_EQ(nowhere.record("k", "n", now, now), NonceStore::Outcome::Unavailable);
    // A second attempt after a failed connection is Unavailable too, never New.
    EXPECT_EQ(nowhere.record("k", "n", now, now), NonceStore::Outcome::Unavailable);
}

}  // namespace
