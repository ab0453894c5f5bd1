#include "RedisAddress.h"

#include <gtest/gtest.h>

using namespace tolkmaps::service;

namespace {

TEST(RedisAddressTest, ReadsHostAndPortAndRefusesAnythingElse) {
    struct Case {
        std::string url;
        bool valid;
        std::string host;
        int port;
    };
    // An IPv6 host is given in brackets but is read without them. Brackets followed directly by
    // the port, with no colon, are refused.
    const std::vector<Case> cases{
        {"redis://127.0.0.1:6379", true, "127.0.0.1", 6379},
        {"redis://cache.example:1", true, "cache.example", 1},
        {"redis://[::1]:6380", true, "::1", 6380},
        {"redis://127.0.0.1", false, "", 0},
        {"redis://:6379", false, "", 0},
        {"redis://host:0", false, "", 0},
        {"redis://host:65536", false, "", 0},
        {"redis://host:12x", false, "", 0},
        {"redis://host:", false, "", 0},
        {"redis://user@host:6379", false, "", 0},
        {"redis://[::1]6379", false, "", 0},
        {"http://host:6379", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::optional<RedisAddress> address = RedisAddress::parse(c.url);
        ASSERT_EQ(address.has_value(), c.valid) << c.url;
        if (!c.valid) continue;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        // For every accepted case, url() must rebuild the exact input, brackets included, so that
        // parsing and printing round-trip.
        EXPECT_EQ(address->url(), c.url);
    }
}

}  // namespace
