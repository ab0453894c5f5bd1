#include "ConnectionCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tolkmaps::service;

namespace {

using Admission = ConnectionCounter::Admission;

TEST(ConnectionCounterTest, ServesUpToBothCapsThenRefusesAndGivesPlacesBack) {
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
    EXPECT_EQ(admit("c"), Admission::Refuse);  // total cap
    EXPECT_EQ(counter.served(), 3u);

    tickets.erase(tickets.begin());  // one of "a" closes
    EXPECT_EQ(counter.served(), 2u);
    EXPECT_EQ(admit("c"), Admission::Serve);
    EXPECT_EQ(admit("a"), Admission::Refuse);

    ConnectionCounter::Ticket moved = std::move(tickets.back());
    tickets.clear();
    EXPECT_EQ(counter.served(), 0u) << "a refused or moved-from ticket gave back a place twice or never";
}

TEST(ConnectionCounterTest, RefusedConnectionsAreCappedTooAndBeyondThatDropped) {
    ConnectionCounter counter(1, 1);
    ConnectionCounter::Ticket served = counter.admit("a");
    std::vector<ConnectionCounter::Ticket> refused;
    for (size_t i = 0; i < ConnectionCounter::kMostRefused; ++i) {
        refused.push_back(counter.admit("a"));
        ASSERT_EQ(refused.back().admission(), Admission::Refuse);
    }
    EXPECT_EQ(counter.admit("a").admission(), Admission::Drop);
    refused.pop_back();
    EXPECT_EQ(counter.admit("b").admission(), Admission::Refuse);
    EXPECT_EQ(counter.served(), 1u);
}

}  // namespace
