// The map service answering many clients at once on its serving threads:
// tiles, files and logins from several client threads, each request on a
// connection of its own, all answered as they would be one at a time.

#include "HeldConnections.h"
#include "InProcessMapService.h"
#include "LoginUrls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

namespace {

TEST(MapServiceConcurrencyTest, ClientsOnSeveralThreadsAreAllAnswered) {
    InProcessMapService service;
    const std::string loginBase = "https://" + service.host() + "/Veltar/auth";
    const std::string tiles = std::string("/Veltar/tiles?cid=") + InProcessMapService::kServiceId + "&data=" +
                              InProcessMapService::kLocalVersion + "&quad=00&quad=01&quad=33";
    const int clients = 4;
    const int rounds = 10;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            for (int round = 0; round < rounds; ++round) {
                const std::string login =
                    handSignedLoginUrl(loginBase, service.account().consumerKey, service.account().consumerSecret,
                                       time(nullptr), "nonce-" + std::to_string(client) + "-" + std::to_string(round));
                for (const std::string& target :
                     {tiles, std::string("/Veltar/config.json"), login.substr(login.find("/Veltar/"))}) {
                    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + service.host() +
                                                "\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n";
                    if (HeldConnections::requestStatus(service.port(), "127.0.0.1", request) != 200) ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
