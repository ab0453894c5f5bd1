// The tolkmaps-server command line: adding accounts, refusing what it cannot
// serve, keeping its certificate authority across starts.

#include "AccountStore.h"
#include "MapServiceFixture.h"
#include "RawTlsConnection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tolkmaps::service;

namespace {

class TemporaryFolder {
public:
    TemporaryFolder() {
        char folder[] = "/tmp/tolkmaps-command-XXXXXX";
        m_path = mkdtemp(folder);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(ServerCommandIntegrationTest, AddAccountPrintsKeyAndSecretAndStoresThemPrivately) {
    TemporaryFolder folder;
    std::string output;
    ASSERT_EQ(MapServiceFixture::runServerCommand({"add-account", "--accounts", folder.file("accounts"),
                                                   "--service-id", "svc", "--division", "1234",
                                                   "--cache", "50"},
                                                  output),
              0)
        << output;
    std::istringstream lines(output);
    std::string keyLine, secretLine;
    std::getline(lines, keyLine);
    std::getline(lines, secretLine);
    ASSERT_EQ(keyLine.rfind("consumer_key=", 0), 0u) << output;
    ASSERT_EQ(secretLine.rfind("consumer_secret=", 0), 0u) << output;
    const std::string key = keyLine.substr(13);
    auto account = AccountStore::load(folder.file("accounts")).find(key);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->consumerSecret, secretLine.substr(16));
    EXPECT_EQ(account->serviceId, "svc");
    EXPECT_EQ(account->division, 1234);
    EXPECT_EQ(account->cacheMiB, 50);
    auto permissions = std::filesystem::status(folder.file("accounts")).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST(ServerCommandIntegrationTest, RefusesToStartWithoutUsableStoreOrAccounts) {
    TemporaryFolder folder;
    std::ofstream(folder.file("accounts")) << "key secret svc 12 100\n";
    std::ofstream(folder.file("not-a-store")) << "plain text, not a database\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string state = folder.file("state");
    const std::vector<Case> cases{
        {{"--store", folder.file("missing.sqlite"), "--accounts", folder.file("accounts"), "--state", state},
         "cannot open tile store"},
        {{"--store", folder.file("not-a-store"), "--accounts", folder.file("accounts"), "--state", state},
         "not a tile store"},
        {{"--store", folder.file("not-a-store"), "--accounts", folder.file("missing"), "--state", state},
         "not a tile store"},
        {{"--store", folder.file("missing.sqlite"), "--accounts", folder.file("accounts"), "--port", "http"},
         "--port"},
        {{"--accounts", folder.file("accounts")}, "--store is required"},
        {{"--store", folder.file("missing.sqlite"), "--accounts", folder.file("accounts"), "--nonce-store",
          "127.0.0.1:6379"},
         "--nonce-store needs redis://HOST:PORT"},
        {{"--store", folder.file("missing.sqlite"), "--accounts", folder.file("accounts"), "--header-timeout",
          "0"},
         "--header-timeout"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_NE(MapServiceFixture::runServerCommand(c.arguments, output), 0) << c.message;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST(ServerCommandIntegrationTest, RefusesMissingOrMalformedAccountsFile) {
    MapServiceFixture service;
    TemporaryFolder folder;
    std::ofstream(folder.file("broken-accounts")) << "key secret svc twelve\n";
    const std::string store = service.storeFile();
    for (const std::string& accounts : {folder.file("missing"), folder.file("broken-accounts")}) {
        std::string output;
        EXPECT_NE(MapServiceFixture::runServerCommand({"--store", store, "--accounts", accounts,
                                                       "--state", folder.file("state")},
                                                      output),
                  0);
        EXPECT_NE(output.find(accounts), std::string::npos) << output;
    }
}

TEST(ServerCommandIntegrationTest, HelpDescribesEveryFlag) {
    std::string output;
    ASSERT_EQ(MapServiceFixture::runServerCommand({"--help"}, output), 0);
    for (const char* flag : {"--listen", "--port", "--store", "--accounts", "--state", "--threads", "--nonce-store",
                             "--max-connections", "--max-connections-per-address", "--ipv4-prefix",
                             "--ipv6-prefix", "--handshake-timeout",
                             "--header-timeout", "--body-timeout", "--idle-timeout", "--write-timeout",
                             "--max-target-bytes", "--max-header-bytes"})
        EXPECT_NE(output.find(flag), std::string::npos) << flag;
}

TEST(ServerCommandIntegrationTest, CertificateAuthorityIsMadeOnceAndReused) {
    TemporaryFolder folder;
    MapServiceFixture::Options options;
    options.stateDir = folder.file("state");
    std::string firstAuthority;
    {
        MapServiceFixture service(options);
        firstAuthority = readFile(service.caFile());
        EXPECT_NE(service.serverOutput().find("certificate authority for clients: " + service.caFile()),
                  std::string::npos);
    }
    MapServiceFixture again(options);
    EXPECT_EQ(readFile(again.caFile()), firstAuthority);
    EXPECT_EQ(again.get("/Veltar/config.json").status, 200);  // verified against the kept authority
}

TEST(ServerCommandIntegrationTest, StopsCleanlyOnSigterm) {
    MapServiceFixture service;
    EXPECT_EQ(service.stop(), 0);
    EXPECT_NE(service.serverOutput().find("stopped on signal"), std::string::npos) << service.serverOutput();
}

TEST(ServerCommandIntegrationTest, AnOutputNobodyReadsStopsNeitherServingNorSigterm) {
    MapServiceFixture::Options options;
    options.stdoutUnread = true;  // its access log has room for a few dozen lines
    MapServiceFixture service(options);
    const std::string request = "GET /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const size_t rounds = 50;
    const size_t perRound = 100;
    RawTlsConnection client(service.port());
    size_t answered = 0;
    size_t scanned = 0;
    auto countNewAnswers = [&] {
        size_t found = 0;
        while ((found = client.received().find("HTTP/1.1 200 ", scanned)) != std::string::npos) {
            ++answered;
            scanned = found + 1;
        }
    };
    for (size_t round = 1; round <= rounds; ++round) {
        std::string pipelined;
        for (size_t i = 0; i < perRound; ++i) pipelined += request;
        ASSERT_TRUE(client.send(pipelined)) << "after " << answered << " answers";
        while (answered < round * perRound) {
            const size_t before = client.received().size();
            if (!client.receive(std::chrono::seconds(5)) || client.received().size() == before) break;
            countNewAnswers();
        }
        ASSERT_EQ(answered, round * perRound);
    }
    EXPECT_EQ(service.get("/Veltar/config.json").status, 200) << "new connections are served too";
    EXPECT_EQ(service.stop(), 0);
    EXPECT_NE(service.serverOutput().find("stopped on signal"), std::string::npos) << service.serverOutput();
}

}  // namespace
