#ifndef TOLKMAPS_SERVICE_REDISADDRESS_H
#define TOLKMAPS_SERVICE_REDISADDRESS_H

#include <optional>
#include <string>

namespace tolkmaps::service {

// Where a Redis server listens, read from "redis://HOST:PORT" (an IPv6
// address in brackets: "redis://[::1]:6379").
struct RedisAddress {
    std::string host;
    int port = 6379;

    // The address of such a URL, or nothing when it is not one.
    static std::optional<RedisAddress> parse(const std::string& url);
    std::string url() const;
};

}  // namespace tolkmaps::service

#endif
