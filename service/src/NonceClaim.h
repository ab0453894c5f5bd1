#ifndef TOLKMAPS_SERVICE_NONCECLAIM_H
#define TOLKMAPS_SERVICE_NONCECLAIM_H

#include <ctime>
#include <string>

namespace tolkmaps::service {

// One login's claim on a (consumer key, nonce) pair. The token, unique to
// the login, tells the store's record of this claim from a record made by
// another login with the same pair.
struct NonceClaim {
    std::string consumerKey;
    std::string nonce;
    time_t timestamp = 0;
    std::string token;

    // A claim with a fresh random token.
    static NonceClaim make(const std::string& consumerKey, const std::string& nonce, time_t timestamp);
};

}  // namespace tolkmaps::service

#endif
