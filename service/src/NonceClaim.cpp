/*
 * Makes nonce claims whose token is 16 random bytes from OpenSSL, written as 32 lowercase hex
 * digits.
 */
#include "NonceClaim.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace tolkmaps::service {

NonceClaim NonceClaim::make(const std::string& consumerKey, const std::string& nonce, time_t timestamp) {
    unsigned char random[16];
    // Throws rather than give a claim a token not drawn from fresh random bytes.
    if (RAND_bytes(random, sizeof random) != 1) throw std::runtime_error("no random bytes for a nonce claim");
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : random) {
        // High nibble first: the byte 0xa7 becomes "a7".
        token += hex[byte >> 4];
        token += hex[byte & 15];
    }
    return {consumerKey, nonce, timestamp, token};
}

}  // namespace tolkmaps::service
