// The map service answering the requests of the kit, and refusing bad ones,
// through the real server binary over verified HTTPS.

#include "Gzip.h"
#include "K7DataCtg.h"
#include "MapServiceFixture.h"
#include "SampleTiles.h"
#include "ScratchDirectory.h"
#include "ServerDataSource.h"
#include "TileStore.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

using namespace tolkmaps::service;

namespace {

// One MapServiceFixture is shared by every TEST_F of this suite. It is created before the first of
// those tests and deleted after the last. Each test must therefore leave the service as it found
// it. Tests that need their own store file build a local MapServiceFixture instead.
class MapServiceIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new MapServiceFixture(); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    // This is valid only between SetUpTestSuite and TearDownTestSuite; outside that span s_service
    // is null.
    MapServiceFixture& service() { return *s_service; }

    // Asks for the fixture's service id and local version, with one quad parameter per key in the
    // order given. For example, {"00", "01"} ends in &quad=00&quad=01.
    std::string tileQuery(const std::vector<std::string>& keys) {
        std::string query = std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId +
                            "&data=" + MapServiceFixture::kLocalVersion;
        for (const std::string& key : keys) query += "&quad=" + key;
        return query;
    }

    // The tile records of a tile answer, split the way the kit splits them.
    static std::vector<std::string> splitContainer(const std::string& body) {
        K7DataCtg container;
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A
        // refused body is reported as a failure, and whatever records were read are still
        // returned.
        EXPECT_TRUE(container.setBinaryBounded(body.data(), body.size()));
        std::vector<std::string> tiles;
        for (K7DataBase* tile : container.getContents()) {
            // getSizeAll is the record's whole length, header included. The copy therefore holds
            // the same bytes that storedTile returns for the key.
            uint32_t length = tile->getSizeAll();
            tiles.emplace_back(tile->getBinary(), length);
        }
        return tiles;
    }

    static MapServiceFixture* s_service;
};

MapServiceFixture* MapServiceIntegrationTest::s_service = nullptr;

// Reads the whole file in binary mode. A path that cannot be opened yields an empty string rather
// than an error.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The server's clock, read the way the kit reads the Date header.
time_t parseDate(const std::string& date) {
    struct tm parsed = {};
    // The format is the fixed HTTP date form, always in GMT. Requiring the parse to end at the
    // terminating NUL refuses a header with trailing text.
    const char* end = strptime(date.c_str(), "%a, %d %b %Y %T GMT", &parsed);
    EXPECT_TRUE(end && *end == '\0') << date;
    // timegm reads the fields as UTC, matching the GMT suffix; mktime would shift them by the
    // local time zone.
    return timegm(&parsed);
}

TEST_F(MapServiceIntegrationTest, ConfigurationHoldsEveryKeyTheKitReadsWithTheRightTypes) {
    auto response = service().get("/Veltar/config.json");
    ASSERT_EQ(response.status, 200);
    picojson::value root;
    ASSERT_TRUE(picojson::parse(root, response.body).empty());
    // Each entry is a path of nested object keys, paired with true when the value must be a
    // string. Only quad_num and auth cycle must be numbers.
    const std::vector<std::pair<std::vector<std::string>, bool>> keys{
        {{"domain", "auth", "veri"}, true}, {{"domain", "auth", "prod"}, true},
        {{"cgi", "local"}, true},           {{"cgi", "file"}, true},
        {{"cgi", "quad_num"}, false},       {{"path", "global"}, true},
        {{"path", "local"}, true},          {{"ext", "global"}, true},
        {{"ext", "local"}, true},           {{"ext", "global-v"}, true},
        {{"ext", "local-v"}, true},         {{"ext", "g_data"}, true},
        {{"auth", "dir"}, true},            {{"auth", "cycle"}, false},
    };
    for (const auto& [path, isString] : keys) {
        const picojson::value* node = &root;
        for (const std::string& name : path) {
            // ASSERT stops the test at the first missing step and prints the name that is absent.
            // The step after it would otherwise read from a value that is not there.
            ASSERT_TRUE(node->is<picojson::object>() && node->contains(name)) << name;
            node = &node->get(name);
        }
        EXPECT_EQ(isString ? node->is<std::string>() : node->is<double>(), true) << path.back();
    }
    // picojson stores every JSON number as a double, so the configured quadNum is compared as a
    // double.
    EXPECT_EQ(root.get("cgi").get("quad_num").get<double>(), service().options().quadNum);
    const picojson::value& data = root.get("domain").get("data");
    ASSERT_TRUE(data.is<picojson::object>());
    // The host the test connects to must be announced both under data key "12" and as the
    // production login domain.
    EXPECT_EQ(data.get("12").get<std::string>(), service().host());
    EXPECT_EQ(root.get("domain").get("auth").get("prod").get<std::string>(), service().host());
}

TEST_F(MapServiceIntegrationTest, CertificateBundleIsTheGzippedAuthority) {
    auto response = service().get("/Veltar/cacert.pem.gz");
    ASSERT_EQ(response.status, 200);
    // The downloaded bundle, once gunzipped, must equal the CA file byte for byte, so the kit
    // trusts exactly the authority that signed the server.
    EXPECT_EQ(Gzip::decompress(response.body), readFile(service().caFile()));
}

TEST_F(MapServiceIntegrationTest, VersionFilesInBothExtensionStyles) {
    auto config = service().get("/Veltar/config.json");
    picojson::value root;
    picojson::parse(root, config.body);
    const picojson::value& path = root.get("path");
    const picojson::value& ext = root.get("ext");
    const std::string id = MapServiceFixture::kServiceId;
    // The URLs are built from the path and ext entries that the served configuration announces.
    // The test therefore follows whatever file names the kit would derive from them.
    const std::vector<std::pair<std::string, std::string>> cases{
        {path.get("global").get<std::string>() + id + ext.get("global").get<std::string>(), MapServiceFixture::kGlobalVersion},
        {path.get("global").get<std::string>() + id + ext.get("global-v").get<std::string>(), MapServiceFixture::kGlobalVersion},
        {path.get("local").get<std::string>() + id + ext.get("local").get<std::string>(), MapServiceFixture::kLocalVersion},
        {path.get("local").get<std::string>() + id + ext.get("local-v").get<std::string>(), MapServiceFixture::kLocalVersion},
    };
    for (const auto& [url, version] : cases) {
        auto response = service().get(url, MapServiceFixture::Encoding::GzipDecoded);
        EXPECT_EQ(response.status, 200) << url;
        EXPECT_EQ(response.body, version) << url;
    }
    // A name other than the service id is refused with 404 rather than given a default version.
    EXPECT_EQ(service().get(path.get("global").get<std::string>() + "other" +
                            ext.get("global").get<std::string>()).status, 404);
}

TEST_F(MapServiceIntegrationTest, GlobalDataAndBackgroundMapAreGzipStreamsOfOneGroup) {
    const std::string date = std::string("&date=") + MapServiceFixture::kGlobalVersion;
    for (const std::string& file : {std::string("/global/") + MapServiceFixture::kServiceId + ".gdat.gz",
                                    std::string("/global/background.map.gz")}) {
        auto response = service().get("/Veltar/file?file=" + file + date, MapServiceFixture::Encoding::GzipDecoded);
        ASSERT_EQ(response.status, 200) << file;
        // The body is decoded once for transport. What remains is itself a gzip file, so it is
        // decompressed a second time to reach the record.
        std::string record = Gzip::decompress(response.body);
        K7DataCtg group;
        EXPECT_TRUE(group.setBinaryBounded(record.data(), record.size())) << file;
        // The group's declared size must match the file exactly, with no trailing bytes, and the
        // group must hold at least one entry.
        EXPECT_EQ(group.getSizeAll(), record.size());
        EXPECT_FALSE(group.getContents().empty());
    }
}

// The attribution file of the fixture's service id, asked for with `date`.
std::string attributionQuery(const std::string& date) {
    return std::string("/Veltar/file?file=/global/") + MapServiceFixture::kServiceId + ".attribution.json&date=" +
           date;
}

TEST_F(MapServiceIntegrationTest, AttributionIsTheStoredListOfItsVersionAndCachesMayKeepIt) {
    auto response = service().get(attributionQuery(MapServiceFixture::kGlobalVersion),
                                  MapServiceFixture::Encoding::GzipDecoded);
    ASSERT_EQ(response.status, 200);
    // An immutable cache-control is allowed because the file is tied to its date. A new version
    // comes under a new date parameter and so under a different URL.
    EXPECT_EQ(response.header("content-type"), "application/json; charset=utf-8");
    EXPECT_NE(response.header("cache-control").find("immutable"), std::string::npos);
    picojson::value list;
    ASSERT_TRUE(picojson::parse(list, response.body).empty()) << response.body;
    ASSERT_TRUE(list.is<picojson::array>());
    ASSERT_EQ(list.get<picojson::array>().size(), 1u);
    EXPECT_EQ(list.get(0).get("text").to_str(), SampleTiles::kAttributionText);

    // An unknown date and an unknown service id are both 404. A repeated date parameter is a
    // malformed request and gets 400.
    EXPECT_EQ(service().get(attributionQuery("19990101")).status, 404);
    EXPECT_EQ(service().get("/Veltar/file?file=/global/other.attribution.json&date=" +
                            std::string(MapServiceFixture::kGlobalVersion)).status, 404);
    EXPECT_EQ(service().get(attributionQuery(MapServiceFixture::kGlobalVersion) + "&date=1").status, 400);
}

TEST(MapServiceAttributionIntegrationTest, AStoreWithoutAttributionHasAnEmptyList) {
    ScratchDirectory folder;
    MapServiceFixture::Options options;
    options.storeFile = folder.file("tiles.sqlite");
    SampleTiles::writeStore(options.storeFile, MapServiceFixture::kServiceId, MapServiceFixture::kGlobalVersion,
                            MapServiceFixture::kLocalVersion, {"0"}, 1, 2);
    // The temporary TileStore is destroyed at the end of this statement, so its write is finished
    // before the server opens the file.
    TileStore(options.storeFile, TileStore::Mode::ReadWrite).setAttribution("");
    MapServiceFixture service(options);
    auto response = service.get(attributionQuery(MapServiceFixture::kGlobalVersion));
    ASSERT_EQ(response.status, 200);
    // A store that holds no attribution text still gets a 200, with an empty JSON list rather than
    // a missing file.
    EXPECT_EQ(response.body, "[]");
}

TEST_F(MapServiceIntegrationTest, TileAnswerHoldsTheStoredBytesOfTheKeysFoundInRequestOrder) {
    auto response = service().get(tileQuery({"0123", "33", "0000", "01230123"}));
    ASSERT_EQ(response.status, 200);
    auto tiles = splitContainer(response.body);
    ASSERT_EQ(tiles.size(), 3u);  // "0000" is not in the store
    // Keys absent from the store are skipped without a placeholder. The others keep the order in
    // which they were requested.
    EXPECT_EQ(tiles[0], service().storedTile("0123"));
    EXPECT_EQ(tiles[1], service().storedTile("33"));
    EXPECT_EQ(tiles[2], service().storedTile("01230123"));
}

TEST(MapServiceDamagedTileIntegrationTest, ADamagedTileSpoilsOnlyItselfAndTheKitKeepsItsNeighbours) {
    ScratchDirectory folder;
    MapServiceFixture::Options options;
    options.storeFile = folder.file("tiles.sqlite");
    SampleTiles::writeStore(options.storeFile, MapServiceFixture::kServiceId, MapServiceFixture::kGlobalVersion,
                            MapServiceFixture::kLocalVersion, {"00", "01", "02"}, 2, 10);
    // Damaged behind the store's back: the store refuses to write such bytes.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(options.storeFile.c_str(), &database), SQLITE_OK);
    // This blob is one that K7DataCtg refuses to parse, as checked below. Writing it through
    // sqlite directly bypasses the store's own check.
    ASSERT_EQ(sqlite3_exec(database, "UPDATE tiles SET data = x'63746705' WHERE quad = '01'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // The handle is closed before the fixture starts, so the server reads the store with the
    // damaged row already committed.
    sqlite3_close(database);
    MapServiceFixture service(options);
    const std::string query = std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId +
                              "&data=" + MapServiceFixture::kLocalVersion + "&quad=00&quad=01&quad=02";
    for (auto encoding : {MapServiceFixture::Encoding::Identity, MapServiceFixture::Encoding::GzipDecoded}) {
        for (int attempt = 0; attempt < 2; ++attempt) {  // the second time from the cache
            auto response = service.get(query, encoding);
            ASSERT_EQ(response.status, 200);
            // Split and decoded the way the kit takes fetched tiles.
            qiv::ReceivedTiles parts;
            // dataSplit gives, for each key, a pointer and length into the body. Those are copied
            // into strings before freeReceived releases the parts.
            ASSERT_TRUE(qiv::ServerDataSource::dataSplit(response.body.data(), response.body.size(), &parts));
            std::map<std::string, std::string> received;
            for (const auto& [key, part] : parts) received[key] = std::string(part.first, part.second);
            qiv::IDataSource::freeReceived(&parts);
            // The damaged tile is still delivered under its key, and its neighbours arrive intact.
            // Only the kit's own parse at 271 must reject it.
            ASSERT_EQ(received.size(), 3u);
            EXPECT_EQ(received["00"], service.storedTile("00"));
            EXPECT_EQ(received["02"], service.storedTile("02"));
            K7DataCtg damaged;
            EXPECT_FALSE(damaged.setBinaryBounded(received["01"].data(), received["01"].size()))
                << "the kit would keep the damaged tile";
        }
    }
}

TEST(MapServiceStoreReplacedIntegrationTest, AStoreFileReplacedWhileServingIsNotMixedIn) {
    ScratchDirectory folder;
    MapServiceFixture::Options options;
    // quadNum is 4 so that each request below carries exactly the largest number of keys allowed.
    options.threads = 4;
    options.quadNum = 4;
    options.storeFile = folder.file("tiles.sqlite");
    const std::vector<std::string> keys = SampleTiles::keysOfLevel(4);
    struct Version {
        const char* name;
        int lines;
        int points;
    };
    const Version served{"served", 1, 2};
    // Different line and point counts give the two versions different tile bytes. A tile from the
    // replacement therefore cannot pass as a served one.
    const Version replacement{"replacement", 2, 3};
    for (const auto& [version, path] : {std::make_pair(served, options.storeFile),
                                        std::make_pair(replacement, folder.file("next.sqlite"))})
        SampleTiles::writeStore(path, MapServiceFixture::kServiceId, MapServiceFixture::kGlobalVersion,
                                version.name, keys, version.lines, version.points);
    MapServiceFixture service(options);
    // The next data version is put in place while the server runs, before
    // it has read a single tile.
    ASSERT_EQ(std::rename(folder.file("next.sqlite").c_str(), options.storeFile.c_str()), 0);

    const std::string announced = MapServiceFixture::kServiceId + std::string(".lvs");
    EXPECT_EQ(service.get("/local/" + announced).body, served.name);
    std::atomic<size_t> answers{0};
    std::atomic<size_t> foreign{0};
    std::vector<std::thread> clients;
    const size_t clientCount = 4;
    for (size_t client = 0; client < clientCount; ++client) {
        clients.emplace_back([&, client] {
            // Client c takes blocks of four keys starting at 4c and stepping by 16. Client 0 gets
            // keys 0–3 and 16–19, client 1 gets 4–7 and 20–23, and so on, so no key is asked for
            // twice.
            for (size_t first = client * 4; first < keys.size(); first += clientCount * 4) {
                std::string query = std::string("/Veltar/tiles?cid=") + MapServiceFixture::kServiceId +
                                    "&data=" + served.name;
                for (size_t i = first; i < first + 4; ++i) query += "&quad=" + keys[i];
                const auto response = service.get(query);
                qiv::ReceivedTiles parts;
                // An answer counts only if it is a 200 that the kit can split. Every part it holds
                // is then compared with the served version's tile for that key.
                if (response.status == 200 &&
                    qiv::ServerDataSource::dataSplit(response.body.data(), response.body.size(), &parts))
                    ++answers;
                for (const auto& [key, part] : parts)
                    if (std::string(part.first, part.second) != SampleTiles::tile(key, served.lines, served.points))
                        ++foreign;
                qiv::IDataSource::freeReceived(&parts);
            }
        });
    }
    for (std::thread& client : clients) client.join();
    // One answer is expected per block of four, and the blocks cover every key once.
    EXPECT_EQ(answers, keys.size() / 4);
    EXPECT_EQ(foreign, 0u) << "tiles of the replacement were served as the announced version";
    EXPECT_EQ(service.get("/local/" + announced).body, served.name);
}

TEST_F(MapServiceIntegrationTest, AnswerWithoutStoredTilesIsTheEmptyContainer) {
    auto response = service().get(tileQuery({"0000", "1111"}));
    ASSERT_EQ(response.status, 200);
    // The explicit length keeps the NUL byte. Building the string from a char pointer would stop
    // before it.
    EXPECT_EQ(response.body, std::string("ctg\0", 4));
}

TEST_F(MapServiceIntegrationTest, GzipOnlyWhenAcceptedAndDecodingToTheSameBytes) {
    const std::string query = tileQuery({"00", "01", "02", "03"});
    auto plain = service().get(query);
    auto raw = service().get(query, MapServiceFixture::Encoding::GzipRaw);
    // q=0 marks gzip as not acceptable, and br is not offered by the server, so the answer must
    // come uncompressed.
    auto refused = service().get(query, MapServiceFixture::Encoding::Identity, {"Accept-Encoding: gzip;q=0, br"});
    ASSERT_EQ(plain.status, 200);
    EXPECT_EQ(plain.header("content-encoding"), "");
    EXPECT_EQ(raw.header("content-encoding"), "gzip");
    // The gzip answer must decode to exactly the plain body, with no extra framing.
    EXPECT_EQ(Gzip::decompress(raw.body), plain.body);
    EXPECT_EQ(refused.header("content-encoding"), "");
    EXPECT_EQ(refused.body, plain.body);
}

TEST_F(MapServiceIntegrationTest, EveryAnswerCarriesTheServerClockInTheDateHeader) {
    // A 9000-character query makes this target one of the over-long targets that get 414. The Date
    // header is then checked on a refused answer as well.
    const std::string tooLong(9000, 'a');
    for (const std::string& path : {std::string("/Veltar/config.json"), tileQuery({"00"}),
                                    std::string("/nowhere"), "/Veltar/config.json?" + tooLong}) {
        time_t before = time(nullptr);
        auto response = service().get(path);
        time_t after = time(nullptr);
        ASSERT_NE(response.status, 0) << path.substr(0, 40);
        time_t date = parseDate(response.header("date"));
        // One second of slack on each side allows for the Date header's whole-second resolution
        // and for the clock ticking during the request.
        EXPECT_GE(date, before - 1) << path.substr(0, 40);
        EXPECT_LE(date, after + 1) << path.substr(0, 40);
    }
}

TEST_F(MapServiceIntegrationTest, MalformedRequestsAreRefusedLoggedAndServingGoesOn) {
    const std::string cid = std::string("cid=") + MapServiceFixture::kServiceId;
    const std::string data = std::string("data=") + MapServiceFixture::kLocalVersion;
    // 31 digits means level 31, which is refused; the other case shows a four-digit key is
    // accepted.
    const std::string longKey(31, '0');
    struct Case {
        std::string target;
        long status;
    };
    // 400 is for a request whose form is wrong. 404 is for a well-formed request naming something
    // the server does not hold, such as another service id, version or file.
    const std::vector<Case> cases{
        {"/no/such/path", 404},
        {"/Veltar/tiles?" + data + "&quad=00", 400},                       // no cid
        {"/Veltar/tiles?" + cid + "&quad=00", 400},                        // no version
        {"/Veltar/tiles?" + cid + "&" + data, 400},                        // no quad key
        {"/Veltar/tiles?" + cid + "&" + cid + "&" + data + "&quad=00", 400},  // repeated cid
        {"/Veltar/tiles?" + cid + "&" + data + "&quad=0140", 400},         // digit 4
        {"/Veltar/tiles?" + cid + "&" + data + "&quad=01a", 400},          // letter
        {"/Veltar/tiles?" + cid + "&" + data + "&quad=", 400},             // empty key
        {"/Veltar/tiles?" + cid + "&" + data + "&quad=" + longKey, 400},   // level 31
        {"/Veltar/tiles?" + cid + "&" + data + "&quad=0&quad=1&quad=2&quad=3&quad=00", 400},  // > quad_num
        {"/Veltar/tiles?cid=other&" + data + "&quad=00", 404},             // wrong service id
        {"/Veltar/tiles?" + cid + "&data=19990101&quad=00", 404},          // wrong version
        {"/Veltar/file?file=/global/background.map.gz", 400},             // no date
        {"/Veltar/file?file=/global/background.map.gz&date=1", 404},      // wrong date
        {"/Veltar/file?file=/etc/passwd&date=" + std::string(MapServiceFixture::kGlobalVersion), 404},
        {"/Veltar/config.json?" + std::string(9000, 'x'), 414},            // over-long target
    };
    for (const Case& c : cases) {
        auto response = service().get(c.target);
        EXPECT_EQ(response.status, c.status) << c.target.substr(0, 80);
    }
    auto longHeader = service().get("/Veltar/config.json", MapServiceFixture::Encoding::Identity,
                                    {"X-Filler: " + std::string(9000, 'h')});
    // A header of 9000 bytes must be refused with some 4xx status and must not crash the server.
    // The exact code is left open.
    EXPECT_GE(longHeader.status, 400);
    EXPECT_LT(longHeader.status, 500);

    // After every refusal above, an ordinary tile request on the shared service must still
    // succeed.
    EXPECT_EQ(service().get(tileQuery({"00"})).status, 200);
    const std::string log = service().serverOutput();
    for (const Case& c : cases) {
        // The log line is expected to contain the target, at most 200 characters of it, between
        // spaces and followed by the status.
        std::string logged = c.target.substr(0, std::min<size_t>(c.target.size(), 200));
        if (c.status == 414) continue;  // the target is not read at all
        EXPECT_NE(log.find(" " + logged + " " + std::to_string(c.status) + " "), std::string::npos)
            << logged;
    }
    EXPECT_NE(log.find(" 414 "), std::string::npos);
}

}  // namespace
