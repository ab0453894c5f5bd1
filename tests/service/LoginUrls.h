#ifndef TOLKMAPS_TESTS_SERVICE_LOGINURLS_H
#define TOLKMAPS_TESTS_SERVICE_LOGINURLS_H

// Login URLs for the service's tests, signed as the kit signs them.

#include "OAuthVerifier.h"

#include <oauth.h>

#include <cstdlib>
#include <ctime>
#include <string>

// The login URL exactly as the kit makes it; `loginBase` is
// "https://host:port/Veltar/auth".
inline std::string kitLoginUrl(const std::string& loginBase, const std::string& key, const std::string& secret) {
    char* escaped = oauth_url_escape(key.c_str());
    std::string url = loginBase + "?if_clientid=" + escaped;
    free(escaped);
    char* signedUrl = oauth_sign_url2(url.c_str(), nullptr, OA_HMAC, nullptr, key.c_str(), secret.c_str(),
                                      nullptr, nullptr);
    std::string result = signedUrl ? signedUrl : "";
    free(signedUrl);
    return result;
}

// A login URL signed here, for the cases liboauth cannot make (an old
// timestamp, a chosen nonce).
inline std::string handSignedLoginUrl(const std::string& loginBase, const std::string& key,
                                      const std::string& secret, time_t timestamp, const std::string& nonce) {
    tolkmaps::service::OAuthVerifier::Params params{{"if_clientid", key},
                                                    {"oauth_consumer_key", key},
                                                    {"oauth_nonce", nonce},
                                                    {"oauth_signature_method", "HMAC-SHA1"},
                                                    {"oauth_timestamp", std::to_string(timestamp)},
                                                    {"oauth_version", "1.0"}};
    params.emplace("oauth_signature",
                   tolkmaps::service::OAuthVerifier::sign("GET", loginBase, params, secret));
    std::string url = loginBase;
    char separator = '?';
    for (const auto& [name, value] : params) {
        url += separator + name + "=" + tolkmaps::service::OAuthVerifier::percentEncode(value);
        separator = '&';
    }
    return url;
}

#endif
