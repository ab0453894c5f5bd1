// The map service under clients that hold connections open, send slowly or
// send without end: everyone else is still answered while they are held, the
// held ones are closed at their deadlines, and what they send costs the
// server bounded memory. Caps on connections answer 503.

#include "HeldConnections.h"
#include "K7DataRecordHeader.h"
#include "MapServiceFixture.h"
#include "RawTlsConnection.h"
#include "SampleTiles.h"
#include "ScratchDirectory.h"
#include "TileStore.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <random>

using namespace tolkmaps::service;

namespace {

// Hostile clients connect from here, well-behaved ones from 127.0.0.1.
const char* const kHostileAddress = "127.0.0.2";
const char* const kConfigRequest = "GET /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
const size_t kHeld = 200;
// Long enough that the held connections surely outlive the checks made
// while they are held, short enough for a quick test.
const int kDeadlineSeconds = 6;

MapServiceFixture::Options shortDeadlines(std::vector<std::string> more = {}) {
    MapServiceFixture::Options options;
    options.threads = 2;
    const std::string deadline = std::to_string(kDeadlineSeconds);
    options.extraArguments = {"--handshake-timeout", deadline, "--header-timeout", deadline,
                              "--idle-timeout",      deadline, "--body-timeout",   deadline};
    options.extraArguments.insert(options.extraArguments.end(), more.begin(), more.end());
    return options;
}

std::string tileQuery() {
    return std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId + "&data=" +
           MapServiceFixture::kLocalVersion + "&quad=00&quad=0123";
}

// The resident memory of a process in KiB (VmRSS), 0 when unknown.
size_t residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
    return 0;
}

const char* kindName(HeldConnections::Kind kind) {
    switch (kind) {
    case HeldConnections::Kind::Idle: return "idle";
    case HeldConnections::Kind::HalfHandshake: return "half-way through the TLS handshake";
    case HeldConnections::Kind::SlowHeader: return "sending the header one byte at a time";
    }
    return "?";
}

TEST(HostileClientsIntegrationTest, OthersAreAnsweredWhileHundredsOfConnectionsAreHeldUntilTheirDeadline) {
    MapServiceFixture service(shortDeadlines());
    for (auto kind : {HeldConnections::Kind::Idle, HeldConnections::Kind::HalfHandshake,
                      HeldConnections::Kind::SlowHeader}) {
        SCOPED_TRACE(kindName(kind));
        HeldConnections held(service.port(), kHostileAddress, kind, kHeld);
        held.sendNextByte();
        ASSERT_EQ(held.openCount(), kHeld);

        for (int i = 0; i < 5; ++i) {
            held.sendNextByte();
            EXPECT_EQ(service.get("/Veltar/config.json").status, 200);
            EXPECT_EQ(service.get(tileQuery(), MapServiceFixture::Encoding::GzipDecoded).status, 200);
        }
        EXPECT_EQ(held.openCount(), kHeld) << "the answers came only once the held connections were closed";

        // A client that keeps sending is closed at the deadline all the same.
        const bool allClosed = waitFor(
            [&] {
                held.sendNextByte();
                return held.openCount() == 0;
            },
            std::chrono::seconds(kDeadlineSeconds + 15), std::chrono::milliseconds(100));
        EXPECT_TRUE(allClosed) << held.openCount() << " held connections outlived their deadline";
    }
    EXPECT_EQ(service.get("/Veltar/config.json").status, 200);
}

TEST(HostileClientsIntegrationTest, BeyondAConnectionCapClientsAreAnswered503) {
    const size_t cap = 20;
    struct Case {
        const char* flag;
        int statusFromOtherAddress;  // a client of another address meanwhile
    };
    for (const Case& c : {Case{"--max-connections-per-address", 200}, Case{"--max-connections", 503}}) {
        SCOPED_TRACE(c.flag);
        MapServiceFixture service(shortDeadlines({c.flag, std::to_string(cap)}));
        {
            // The server may still count the fixture's own connections for
            // a moment after they closed: held connections it refused then
            // stay refused, so the set is made again until the cap is full.
            std::optional<HeldConnections> held;
            const bool capReached = waitFor(
                [&] {
                    held.reset();
                    held.emplace(service.port(), kHostileAddress, HeldConnections::Kind::Idle, cap);
                    return HeldConnections::requestStatus(service.port(), kHostileAddress, kConfigRequest) == 503;
                },
                std::chrono::seconds(10), std::chrono::milliseconds(50));
            ASSERT_TRUE(capReached) << "a client beyond the cap was served";
            EXPECT_EQ(HeldConnections::requestStatus(service.port(), "127.0.0.1", kConfigRequest),
                      c.statusFromOtherAddress);
            EXPECT_EQ(held->openCount(), cap);
        }
        // Closed connections give their places back.
        EXPECT_TRUE(waitFor(
            [&] { return HeldConnections::requestStatus(service.port(), kHostileAddress, kConfigRequest) == 200; },
            std::chrono::seconds(10), std::chrono::milliseconds(50)));
        EXPECT_NE(service.serverOutput().find(" 503 "), std::string::npos);
    }
}

TEST(HostileClientsIntegrationTest, RequestsBeyondTheLimitsOrMalformedAreRefusedAndTheConnectionClosed) {
    MapServiceFixture service(shortDeadlines({"--max-target-bytes", "1024", "--max-header-bytes", "1024"}));
    const std::string host = "Host: 127.0.0.1\r\n";
    struct Case {
        std::string request;
        int status;
    };
    const std::vector<Case> cases{
        {"GET /Veltar/config.json?" + std::string(1100, 'x') + " HTTP/1.1\r\n" + host + "\r\n", 414},
        {"GET /Veltar/config.json HTTP/1.1\r\n" + host + "X-Filler: " + std::string(1100, 'h') + "\r\n\r\n", 431},
        {"GET /Veltar/config.json HTTP/1.1\r\n" + host + "X-Filler: " + std::string(20000, 'h') + "\r\n\r\n", 431},
        {"GET /Veltar/config.json HTTP/1.1\r\n" + host + "Content-Length: 70000\r\n\r\n" +
             std::string(70000, 'b'), 413},
        {"NOT HTTP AT ALL\r\n\r\n", 400},
        {"GET /Veltar/config.json HTTP/1.1\r\n" + host + "Content-Length: x\r\n\r\n", 400},
        {"POST /Veltar/config.json HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", 405},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldConnections::requestStatus(service.port(), "127.0.0.1", c.request), c.status)
            << c.request.substr(0, 60);
    }
    EXPECT_EQ(HeldConnections::requestStatus(service.port(), "127.0.0.1", kConfigRequest), 200);
}

TEST(HostileClientsIntegrationTest, EndlessChunkFramingIsRefusedWithinBoundedBytesAndMemory) {
    // A body deadline far beyond the test: the refusal must come from the
    // bytes sent, not from the clock.
    MapServiceFixture::Options options;
    options.threads = 2;
    options.extraArguments = {"--body-timeout", "120"};
    MapServiceFixture service(options);
    const std::string header =
        "POST /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string extensions;
    while (extensions.size() < 4096) extensions += ";name=value";
    struct Case {
        const char* name;
        std::string start;
        std::string piece;  // sent again and again
    };
    const std::vector<Case> cases{
        {"a chunk line with endless extensions", header + "1", extensions},
        {"an endless trailer", header + "1\r\nx\r\n0\r\n", "X-Trailer: " + std::string(4000, 't') + "\r\n"},
        {"endless small chunks with long extensions", header, "1" + extensions + "\r\nx\r\n"},
    };
    const size_t mostSent = 256u << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t residentBefore = residentKiB(service.pid());
        RawTlsConnection client(service.port());
        size_t sent = 0;
        bool open = client.send(c.start);
        while (open && client.status() == 0 && sent < mostSent) {
            open = client.send(c.piece) && client.receive(std::chrono::milliseconds(0));
            sent += c.piece.size();
        }
        client.receiveAll(std::chrono::seconds(5));
        EXPECT_EQ(client.status(), 413) << client.received().substr(0, 80);
        EXPECT_LT(sent, 8u << 20) << "the refusal came only after this many bytes";
        const size_t residentAfter = residentKiB(service.pid());
        EXPECT_LT(residentAfter, residentBefore + 16 * 1024)
            << "resident KiB before " << residentBefore << ", after " << residentAfter;
        std::printf("%s: %zu bytes sent, server resident %zu KiB before, %zu KiB after\n", c.name, sent,
                    residentBefore, residentAfter);
    }
    EXPECT_EQ(service.get("/Veltar/config.json").status, 200);
}

// How many lines of the server's access log name `text`.
size_t loggedRequests(const MapServiceFixture& service, const std::string& text) {
    const std::string output = service.serverOutput();
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
    return count;
}

TEST(HostileClientsIntegrationTest, ClientsThatNeverReadALargeFileCostFarLessThanACopyOfItEach) {
    ScratchDirectory folder;
    MapServiceFixture::Options options;
    options.threads = 2;
    options.storeFile = folder.file("tiles.sqlite");
    SampleTiles::writeStore(options.storeFile, MapServiceFixture::kServiceId, MapServiceFixture::kGlobalVersion,
                            MapServiceFixture::kLocalVersion, {"0"}, 1, 2);
    // A background map that gzip cannot shrink, as large as a real one.
    const size_t mapBytes = 8u << 20;
    std::string content(mapBytes, '\0');
    std::mt19937 random(7);
    for (char& byte : content) byte = static_cast<char>(random());
    TileStore(options.storeFile, TileStore::Mode::ReadWrite)
        .setBackgroundMap(K7DataRecordHeader::encode("ctg", static_cast<uint32_t>(mapBytes)) + content);
    MapServiceFixture service(options);
    const std::string path =
        std::string("/Veltar/file?file=/global/background.map.gz&date=") + MapServiceFixture::kGlobalVersion;
    const auto whole = service.get(path);
    ASSERT_GT(whole.body.size(), mapBytes) << whole.status << service.serverOutput().substr(0, 2000);

    const size_t clients = 40;
    const size_t residentBefore = residentKiB(service.pid());
    std::vector<std::unique_ptr<RawTlsConnection>> readers;
    for (size_t i = 0; i < clients; ++i) {
        readers.push_back(std::make_unique<RawTlsConnection>(service.port(), kHostileAddress));
        ASSERT_TRUE(readers.back()->send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    }
    // Every answer is on its way once it is logged; none is read.
    ASSERT_TRUE(waitFor([&] { return loggedRequests(service, "background.map.gz") == clients + 1; }));
    const size_t residentWhileHeld = residentKiB(service.pid());
    EXPECT_LT(residentWhileHeld, residentBefore + clients * (mapBytes >> 10) / 8)
        << "resident KiB before " << residentBefore << ", with " << clients << " clients not reading "
        << residentWhileHeld;
    std::printf("%zu clients not reading a %zu KiB file: server resident %zu KiB before, %zu KiB while held\n",
                clients, mapBytes >> 10, residentBefore, residentWhileHeld);
    EXPECT_EQ(service.get("/Veltar/config.json").status, 200);
}

TEST(HostileClientsIntegrationTest, KeptAliveConnectionsHoldLittleMoreAfterALargeRequestBodyThanAfterNone) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed buffers in quarantine: a per-connection
    // difference of a few KiB is not measurable under it.
    GTEST_SKIP() << "resident memory per connection is the sanitizer's under AddressSanitizer";
#endif
    MapServiceFixture::Options options;
    options.threads = 2;
    MapServiceFixture service(options);
    const std::string small = "GET /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string body(60 * 1024, 'b');
    const std::string large = "POST /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    const size_t connections = 100;
    std::vector<std::unique_ptr<RawTlsConnection>> idle;
    // KiB of resident memory that each of `connections` more connections
    // holds once answered and idle.
    auto heldByEach = [&](const std::string& request, int status) {
        const size_t before = residentKiB(service.pid());
        for (size_t i = 0; i < connections; ++i) {
            idle.push_back(std::make_unique<RawTlsConnection>(service.port(), kHostileAddress));
            EXPECT_TRUE(idle.back()->send(request));
            while (idle.back()->status() == 0 && idle.back()->receive(std::chrono::seconds(5))) {
            }
            EXPECT_EQ(idle.back()->status(), status);  // answered, and kept alive
        }
        const size_t after = residentKiB(service.pid());
        return (after - std::min(after, before)) / connections;
    };
    const size_t afterNone = heldByEach(small, 200);
    const size_t afterLarge = heldByEach(large, 405);
    // Some KiB of difference are the allocator's; the body is not kept.
    EXPECT_LT(afterLarge, afterNone + (body.size() >> 10) / 2) << "KiB held by each idle connection after a body of "
                                         << (body.size() >> 10) << " KiB; " << afterNone << " after none";
    std::printf("idle connection: %zu KiB after a small request, %zu KiB after a %zu KiB body\n", afterNone,
                afterLarge, body.size() >> 10);
    EXPECT_EQ(service.get("/Veltar/config.json").status, 200);
}

}  // namespace
