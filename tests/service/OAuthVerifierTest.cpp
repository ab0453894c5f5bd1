/*
 * Tests OAuth login checks against signatures that liboauth makes the way the kit signs its login,
 * and tests the nonce window that refuses replays. The fixture writes a one-account file to a
 * fresh temporary path and loads it into an AccountStore. Each test builds an OAuthVerifier over
 * that store and the fixture's 300-second NonceWindow. verify takes the method, a list of
 * candidate base URLs, the decoded query parameters and the server's current time, and answers a
 * Result together with a reason and the matched account. The NonceWindow tests call remember,
 * record, release and timestampFresh directly with fixed clock values, so no real time passes.
 */
#include "AccountStore.h"
#include "NonceWindow.h"
#include "OAuthVerifier.h"

#include <gtest/gtest.h>
#include <oauth.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tolkmaps::service;

namespace {

const char* const kBase = "https://localhost:8443/Veltar/auth";

// Splits a signed URL into its decoded query parameters.
OAuthVerifier::Params queryOf(const std::string& url) {
    // Each name=value piece is split at its first '='. Only the value is unescaped, and the
    // malloc'd copy is freed once it has been placed in the map. If the URL has no '?', find gives
    // npos, so npos + 1 is 0 and the whole URL is read as the query.
    OAuthVerifier::Params params;
    std::string query = url.substr(url.find('?') + 1);
    size_t start = 0;
    // The bound is <= rather than <, so that the piece after the last '&' is still read. When the
    // query is empty, this yields one entry with an empty name and an empty value.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string piece = query.substr(start, end - start);
        size_t equals = piece.find('=');
        char* value = oauth_url_unescape(piece.substr(equals + 1).c_str(), nullptr);
        params.emplace(piece.substr(0, equals), value);
        free(value);
        start = end + 1;
    }
    return params;
}

class OAuthVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp replaces the X's so the name is unique and creates the file. Only the name is
        // kept: the descriptor is closed at once, and the ofstream then writes the account line.
        // The '#' line and the blank line must be skipped by the loader, because the test expects
        // exactly the account key-one, secret-one, svc, 1234, 64.
        char path[] = "/tmp/tolkmaps-accounts-XXXXXX";
        close(mkstemp(path));
        m_path = path;
        std::ofstream(m_path) << "# test accounts\n\nkey-one secret-one svc 1234 64\n";
        m_accounts = AccountStore::load(m_path);
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    // Signed by liboauth exactly as the kit signs its login.
    OAuthVerifier::Params kitSigned(const std::string& key, const std::string& secret) {
        // With no POST arguments, oauth_sign_url2 returns the URL with the oauth_* parameters and
        // the HMAC signature appended, in a malloc'd string that must be freed. No token is
        // passed, because the kit signs with the consumer key and secret alone.
        std::string url = std::string(kBase) + "?if_clientid=" + key;
        char* signedUrl = oauth_sign_url2(url.c_str(), nullptr, OA_HMAC, nullptr, key.c_str(),
                                          secret.c_str(), nullptr, nullptr);
        OAuthVerifier::Params params = queryOf(signedUrl);
        free(signedUrl);
        return params;
    }

    std::string m_path;
    AccountStore m_accounts;
    NonceWindow m_nonces{300};
};

TEST_F(OAuthVerifierTest, AcceptsTheKitsSignatureOnceAndAnswersTheAccount) {
    OAuthVerifier verifier(m_accounts, m_nonces);
    auto params = kitSigned("key-one", "secret-one");
    // The first verify records the nonce. The same parameters sent again in the same window are
    // refused as ReplayedNonce, even though the signature is still correct.
    auto outcome = verifier.verify("GET", {kBase}, params, time(nullptr));
    ASSERT_EQ(outcome.result, OAuthVerifier::Result::Accepted) << outcome.reason;
    EXPECT_EQ(outcome.account, (Account{"key-one", "secret-one", "svc", 1234, 64}));
    EXPECT_EQ(verifier.verify("GET", {kBase}, params, time(nullptr)).result,
              OAuthVerifier::Result::ReplayedNonce);
}

TEST_F(OAuthVerifierTest, RefusesEachKindOfBadLogin) {
    OAuthVerifier verifier(m_accounts, m_nonces);
    const time_t now = time(nullptr);
    auto signedParams = [&] { return kitSigned("key-one", "secret-one"); };
    // erase removes every copy of the name before emplace adds one, so the result holds exactly
    // one value for it. twice, in contrast, adds a second copy of the first value.
    auto with = [](OAuthVerifier::Params params, const std::string& name, const std::string& value) {
        params.erase(name);
        params.emplace(name, value);
        return params;
    };
    auto without = [](OAuthVerifier::Params params, const std::string& name) {
        params.erase(name);
        return params;
    };
    auto twice = [](OAuthVerifier::Params params, const std::string& name) {
        params.emplace(name, params.find(name)->second);
        return params;
    };
    using R = OAuthVerifier::Result;
    struct Case {
        const char* what;
        OAuthVerifier::Params params;
        std::string base;
        time_t now;
        R expected;
    };
    // The timestamp cases move the server clock instead of the client's. Passing now - 400 leaves
    // the signed timestamp 400 seconds ahead of the server, and now + 400 leaves it 400 seconds
    // behind; both lie outside the 300-second window. A changed if_clientid is classed as
    // Malformed before any signature check is made.
    const std::vector<Case> cases{
        {"wrong secret", kitSigned("key-one", "secret-two"), kBase, now, R::BadSignature},
        {"other host signed", signedParams(), "https://elsewhere:8443/Veltar/auth", now, R::BadSignature},
        {"changed parameter", with(signedParams(), "if_clientid", "key-one "), kBase, now, R::Malformed},
        {"changed nonce", with(signedParams(), "oauth_nonce", "other"), kBase, now, R::BadSignature},
        {"unknown key", kitSigned("key-two", "secret-one"), kBase, now, R::UnknownConsumer},
        {"client clock far ahead", signedParams(), kBase, now - 400, R::StaleTimestamp},
        {"client clock far behind", signedParams(), kBase, now + 400, R::StaleTimestamp},
        {"no signature", without(signedParams(), "oauth_signature"), kBase, now, R::Malformed},
        {"no nonce", without(signedParams(), "oauth_nonce"), kBase, now, R::Malformed},
        {"no client id", without(signedParams(), "if_clientid"), kBase, now, R::Malformed},
        {"two signatures", twice(signedParams(), "oauth_signature"), kBase, now, R::Malformed},
        {"plaintext method", with(signedParams(), "oauth_signature_method", "PLAINTEXT"), kBase, now, R::Malformed},
        {"timestamp not a number", with(signedParams(), "oauth_timestamp", "12a"), kBase, now, R::Malformed},
        {"token given", with(signedParams(), "oauth_token", "t"), kBase, now, R::Malformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifier.verify("GET", {c.base}, c.params, c.now).result, c.expected) << c.what;
    // None of the refused logins may leave its nonce recorded. Otherwise a bad request could use
    // up nonces that a good retry would need.
    EXPECT_EQ(m_nonces.size(), 0u);
}

TEST_F(OAuthVerifierTest, SignatureOverEitherBaseFormIsAccepted) {
    OAuthVerifier verifier(m_accounts, m_nonces);
    auto params = kitSigned("key-one", "secret-one");
    // The signature was made over kBase. verify accepts when it matches any base in the list, so
    // the first entry does not need to match.
    auto outcome = verifier.verify("GET", {"https://LOCALHOST:8443/Veltar/auth", kBase}, params, time(nullptr));
    EXPECT_EQ(outcome.result, OAuthVerifier::Result::Accepted) << outcome.reason;
}

TEST_F(OAuthVerifierTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    // Only letters, digits and - . _ ~ pass through unchanged. A space becomes %20 rather than
    // '+', hex digits are upper case, and a multi-byte UTF-8 character is escaped one byte at a
    // time (C3 A9).
    EXPECT_EQ(OAuthVerifier::percentEncode("aZ09-._~ /+=&%\xc3\xa9"), "aZ09-._~%20%2F%2B%3D%26%25%C3%A9");
}

TEST(NonceWindowTest, ForgetsNoncesOnlyOnceTheyLeaveTheWindow) {
    NonceWindow window(300);
    EXPECT_TRUE(window.remember("k", "n", 1000, 1000));
    EXPECT_FALSE(window.remember("k", "n", 1000, 1200));
    EXPECT_TRUE(window.remember("other", "n", 1000, 1200));
    // With a window of 300 at time 1301, any timestamp below 1001 has expired. The entries for k/n
    // and for other/n are therefore forgotten, and k/n is stored again, which is why size is 1.
    EXPECT_TRUE(window.remember("k", "n", 1000, 1301));  // 1000 is older than 1301 - 300
    EXPECT_EQ(window.size(), 1u);
    // A difference of exactly 300 seconds is still fresh. A difference of 301 is stale in either
    // direction, whether the timestamp is behind the clock or ahead of it.
    EXPECT_TRUE(window.timestampFresh(1000, 1300));
    EXPECT_FALSE(window.timestampFresh(1000, 1301));
    EXPECT_FALSE(window.timestampFresh(1301, 1000));
}

TEST(NonceWindowTest, AFloodOfNoncesStaysInItsBudgetAndForgetsNoLiveOne) {
    const size_t budget = 256 * 1024;
    NonceWindow window(300, budget);
    // Each nonce is exactly kMaxNonceBytes long: the padding plus eight digits from 10000000 + i.
    // All of them are stamped 1000 at time 1000, so none expire during the flood. The loop stops
    // at the first outcome that is not New.
    const std::string longest(OAuthVerifier::kMaxNonceBytes - 8, 'n');
    size_t accepted = 0;
    NonceStore::Outcome outcome = NonceStore::Outcome::New;
    for (int i = 0; i < 100000 && outcome == NonceStore::Outcome::New; ++i) {
        outcome = window.record("key", longest + std::to_string(10000000 + i), 1000, 1000);
        if (outcome == NonceStore::Outcome::New) ++accepted;
    }
    // A full window answers Unavailable instead of evicting live entries. It ends within 1 KiB of
    // the budget, so the budget is nearly used up.
    EXPECT_EQ(outcome, NonceStore::Outcome::Unavailable);
    EXPECT_LE(window.bytes(), budget);
    EXPECT_GT(window.bytes(), budget - 1024);
    EXPECT_GT(accepted, 100u);
    EXPECT_EQ(window.record("key", longest + "10000000", 1000, 1000), NonceStore::Outcome::Replayed)
        << "a live nonce was dropped for room";
    // Once the flood leaves the window, there is room again.
    EXPECT_EQ(window.record("key", "fresh", 1301, 1301), NonceStore::Outcome::New);
    EXPECT_EQ(window.size(), 1u);
}

TEST(NonceWindowTest, AClaimRepeatedIsNewAndOnlyItsOwnClaimReleasesIt) {
    NonceWindow window(300);
    // Two claims made from identical values are still distinct. Recording the same claim object
    // again gives New, while the other claim is a replay. Releasing a claim frees the entry only
    // if that claim recorded it.
    const NonceClaim first = NonceClaim::make("k", "n", 1000);
    const NonceClaim retry = NonceClaim::make("k", "n", 1000);
    EXPECT_EQ(window.record(first, 1000), NonceStore::Outcome::New);
    EXPECT_EQ(window.record(first, 1000), NonceStore::Outcome::New);
    EXPECT_EQ(window.record(retry, 1000), NonceStore::Outcome::Replayed);
    window.release(retry);
    EXPECT_EQ(window.record(retry, 1000), NonceStore::Outcome::Replayed);
    window.release(first);
    EXPECT_EQ(window.bytes(), 0u);
    EXPECT_EQ(window.record(retry, 1000), NonceStore::Outcome::New);
}

}  // namespace
