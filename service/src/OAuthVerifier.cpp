/*
 * Checks an OAuth 1.0 HMAC-SHA1 login in stages of rising cost. checkSignature first refuses
 * malformed parameters, then looks up the consumer, judges the timestamp and compares the
 * signatures that sign computes over each candidate base URL. Only a request that passes all of
 * these reaches verify's call to the nonce store, so unsigned requests never add entries to it,
 * and withNonce turns the store's answer into the final result.
 */
#include "OAuthVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <utility>

namespace tolkmaps::service {

namespace {
// Each must appear exactly once, and if_clientid must also equal the consumer key.
const char* const kRequired[] = {"oauth_consumer_key", "oauth_nonce", "oauth_signature",
                                 "oauth_signature_method", "oauth_timestamp", "if_clientid"};
}

// Empty when absent; checkSignature calls it only after repeats are refused, so the value found is
// the only one.
std::string OAuthVerifier::single(const Params& params, const std::string& name) {
    auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

bool OAuthVerifier::parseTimestamp(const std::string& text, time_t& timestamp) {
    // At most 12 decimal digits keeps stoll far from overflow, and a sign or blank is refused:
    // "123" gives 123, while "+123" and "-5" are malformed.
    if (text.empty() || text.size() > 12) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    timestamp = static_cast<time_t>(std::stoll(text));
    return true;
}

OAuthVerifier::Outcome OAuthVerifier::verify(const std::string& method,
                                             const std::vector<std::string>& baseUrls,
                                             const Params& params, time_t now) const {
    Outcome outcome = checkSignature(method, baseUrls, params, now);
    if (outcome.result != Result::Signed) return outcome;
    return withNonce(outcome, m_nonces.record(outcome.claim, now));
}

OAuthVerifier::Outcome OAuthVerifier::checkSignature(const std::string& method,
                                                     const std::vector<std::string>& baseUrls,
                                                     const Params& params, time_t now) const {
    // upper_bound jumps to the next distinct name, so each name is counted once; "a=1&a=2" is
    // refused as "repeated a".
    for (auto it = params.begin(); it != params.end(); it = params.upper_bound(it->first))
        if (params.count(it->first) > 1) return refuse(Result::Malformed, "repeated " + it->first);
    for (const char* name : kRequired)
        if (params.count(name) == 0) return refuse(Result::Malformed, std::string("missing ") + name);
    if (single(params, "oauth_signature_method") != "HMAC-SHA1")
        return refuse(Result::Malformed, "unsupported signature method");
    // The version may be left out, but when given it must be "1.0".
    if (params.count("oauth_version") && single(params, "oauth_version") != "1.0")
        return refuse(Result::Malformed, "unsupported oauth version");
    if (!single(params, "oauth_token").empty())
        return refuse(Result::Malformed, "tokens are not issued here");
    const std::string consumerKey = single(params, "oauth_consumer_key");
    if (single(params, "if_clientid") != consumerKey)
        return refuse(Result::Malformed, "client id differs from consumer key");
    time_t timestamp = 0;
    if (!parseTimestamp(single(params, "oauth_timestamp"), timestamp))
        return refuse(Result::Malformed, "bad timestamp");
    const std::string nonce = single(params, "oauth_nonce");
    if (nonce.empty() || nonce.size() > kMaxNonceBytes) return refuse(Result::Malformed, "bad nonce length");

    std::optional<Account> account = m_accounts.find(consumerKey);
    if (!account) return refuse(Result::UnknownConsumer, "unknown consumer key");
    // The consumer is looked up first, so an unknown key is reported as such even when its
    // timestamp is stale too.
    if (!m_nonces.timestampFresh(timestamp, now))
        return refuse(Result::StaleTimestamp, "timestamp outside the window");

    const std::string given = single(params, "oauth_signature");
    bool signatureMatches = false;
    // Every base URL is signed and compared, even after a match. Sizes are checked first because
    // CRYPTO_memcmp compares a fixed length, and its time does not depend on where the bytes
    // differ.
    for (const std::string& baseUrl : baseUrls) {
        std::string expected = sign(method, baseUrl, params, account->consumerSecret);
        if (expected.size() == given.size() &&
            CRYPTO_memcmp(expected.data(), given.data(), given.size()) == 0)
            signatureMatches = true;
    }
    if (!signatureMatches) return refuse(Result::BadSignature, "signature does not match");
    return {Result::Signed, "", *account, NonceClaim::make(consumerKey, nonce, timestamp)};
}

OAuthVerifier::Outcome OAuthVerifier::withNonce(Outcome signedRequest, NonceStore::Outcome nonce) {
    switch (nonce) {
    case NonceStore::Outcome::New:
        signedRequest.result = Result::Accepted;
        return signedRequest;
    case NonceStore::Outcome::Replayed:
        return refuse(Result::ReplayedNonce, "nonce already used");
    case NonceStore::Outcome::Unavailable:
        break;
    }
    return refuse(Result::NonceStoreUnavailable, "nonce store unavailable");
}

std::string OAuthVerifier::percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Bytes are read as unsigned so that high bytes index the table correctly: a blank gives "%20"
    // and byte 0xC3 gives "%C3".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

std::string OAuthVerifier::sign(const std::string& method, const std::string& baseUrl,
                                const Params& params, const std::string& consumerSecret) {
    // Names and values are encoded before sorting, so the order is by encoded name, then by
    // encoded value.
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& param : params)
        if (param.first != "oauth_signature")
            encoded.emplace_back(percentEncode(param.first), percentEncode(param.second));
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& param : encoded)
        normalized += (normalized.empty() ? "" : "&") + param.first + "=" + param.second;
    // The normalized string is encoded once more as a whole, so its "=" and "&" appear as "%3D"
    // and "%26".
    std::string base = method + "&" + percentEncode(baseUrl) + "&" + percentEncode(normalized);
    // The encoded secret, then "&" and an empty token secret, as no tokens are issued.
    std::string key = percentEncode(consumerSecret) + "&";

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(base.data()), base.size(), digest, &digestLength);
    // Room for the base64 of the largest digest plus the NUL that EVP_EncodeBlock writes; a
    // 20-byte SHA-1 digest becomes 28 characters.
    unsigned char text[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int textLength = EVP_EncodeBlock(text, digest, static_cast<int>(digestLength));
    return std::string(reinterpret_cast<char*>(text), textLength);
}

}  // namespace tolkmaps::service
