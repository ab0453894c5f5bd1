/*
 * Tests ConnectionCounter admission. Each admit() returns a Ticket whose admission() is Serve,
 * Refuse or Drop, and a served ticket holds its place until it is destroyed. Places are capped in
 * total and per client. A client is an address prefix, with its length set by IPv4 and IPv6 bit
 * counts. Live refused tickets are capped at kMostRefused, and admissions beyond that are dropped.
 */
#include "ConnectionCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tolkmaps::service;

namespace {

using Admission = ConnectionCounter::Admission;

TEST(ConnectionCounterTest, ServesUpToBothCapsThenRefusesAndGivesPlacesBack) {
    // A total cap of 3 and a cap of 2 per address, as the checks below show.
    ConnectionCounter counter(3, 2);
    std::vector<ConnectionCounter::Ticket> tickets;
    auto admit = [&](const std::string& address) {
        tickets.push_back(counter.admit(address));
        return tickets.back().admission();
    };
    EXPECT_EQ(admit("a"), Admission::Serve);
    EXPECT_EQ(admit("a"), Admission::Serve);
    EXPECT_EQ(admit("a"), Admission::Refuse);  // per-address cap
    EXPECT_EQ(admit("b"), Admission::Serve);
    // a, a and b fill all three places, so c is refused although it has none.
    EXPECT_EQ(admit("c"), Admission::Refuse);  // total cap
    EXPECT_EQ(counter.served(), 3u);

    // Destroying a's first served ticket gives its place back.
    tickets.erase(tickets.begin());  // one of "a" closes
    EXPECT_EQ(counter.served(), 2u);
    EXPECT_EQ(admit("c"), Admission::Serve);
    // a holds only one place now, but c's place filled the total of 3 again.
    EXPECT_EQ(admit("a"), Admission::Refuse);

    // The last ticket is a's refused one. Clearing destroys every served ticket, so served() must
    // reach 0 whether refused and moved-from tickets give back nothing.
    ConnectionCounter::Ticket moved = std::move(tickets.back());
    tickets.clear();
    EXPECT_EQ(counter.served(), 0u) << "a refused or moved-from ticket gave back a place twice or never";
}

TEST(ConnectionCounterTest, RefusedConnectionsAreCappedTooAndBeyondThatDropped) {
    // Caps of 1 and 1, so every admission after the first is refused or dropped.
    ConnectionCounter counter(1, 1);
    ConnectionCounter::Ticket served = counter.admit("a");
    std::vector<ConnectionCounter::Ticket> refused;
    for (size_t i = 0; i < ConnectionCounter::kMostRefused; ++i) {
        refused.push_back(counter.admit("a"));
        ASSERT_EQ(refused.back().admission(), Admission::Refuse);
    }
    EXPECT_EQ(counter.admit("a").admission(), Admission::Drop);
    refused.pop_back();
    // Freeing one refused ticket makes room for another refusal instead of a drop. b is still
    // refused because the total of 1 is taken.
    EXPECT_EQ(counter.admit("b").admission(), Admission::Refuse);
    EXPECT_EQ(counter.served(), 1u);
}

TEST(ConnectionCounterTest, TheCapPerAddressCountsAnAddressPrefixAsOneClient) {
    struct Case {
        unsigned ipv4Bits;
        unsigned ipv6Bits;
        const char* first;
        const char* second;
        bool oneClient;
    };
    const Case cases[] = {
        {32, 64, "2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},  // one /64
        {32, 64, "2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {32, 56, "2001:db8:1:2::1", "2001:db8:1:3::1", true},
        {32, 64, "10.1.2.3", "10.1.2.4", false},  // IPv4 addresses alone by default
        {24, 64, "10.1.2.3", "10.1.2.250", true},
        {24, 64, "10.1.2.3", "10.1.3.3", false},
        {20, 64, "10.1.2.3", "10.1.15.3", true},
        {32, 64, "::ffff:10.1.2.3", "10.1.2.3", true},  // an IPv4-mapped address is the IPv4 one
        {32, 128, "fe80::1", "fe80::2", false},
        {32, 64, "not an address", "not an address", true},
        {32, 64, "not an address", "other text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second + ", /" + std::to_string(c.ipv4Bits) + " /" +
                     std::to_string(c.ipv6Bits));
        // With one place per client, the second admission is refused exactly when both addresses
        // fall in the same prefix.
        ConnectionCounter counter(10, 1, c.ipv4Bits, c.ipv6Bits);
        ConnectionCounter::Ticket first = counter.admit(c.first);
        ASSERT_EQ(first.admission(), Admission::Serve);
        EXPECT_EQ(counter.admit(c.second).admission(), c.oneClient ? Admission::Refuse : Admission::Serve);
    }
    // The prefix is what is counted: a freed place of one address of it is
    // taken by another.
    ConnectionCounter counter(10, 2);
    std::vector<ConnectionCounter::Ticket> tickets;
    for (int i = 1; i <= 2; ++i) tickets.push_back(counter.admit("2001:db8::" + std::to_string(i)));
    EXPECT_EQ(counter.admit("2001:db8::3").admission(), Admission::Refuse);
    tickets.pop_back();
    EXPECT_EQ(counter.admit("2001:db8::4").admission(), Admission::Serve);
    // The client is named as the prefix in CIDR form: the /64 keeps 2001:db8:0:0 and zeroes the
    // rest.
    EXPECT_EQ(counter.clientOf("2001:db8:0:0:abcd::7"), "2001:db8::/64");
}

}  // namespace
