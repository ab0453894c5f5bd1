#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AttributionStamp.h"
#include "CacheController.h"
#include "DesignColours.h"
#include "FileManager.h"
#include "FixtureStore.h"
#include "FixtureTile.h"
#include "RenderCommand.h"
#include "RenderOptions.h"
#include "StoreService.h"
#include "TileStore.h"
#include "UnitConvertor.h"

using namespace tolkmaps::render;
using namespace tolkmaps::service;

namespace {

using qiv::LatLng;
using qiv::UnitConvertor;

const int kWidth = 256;
const int kHeight = 192;
const int kLevel = 15;
// Colours of the day set at the view's level, as an image's RGBA bytes.
std::vector<unsigned char> bytesOf(const test_colors::Rgba& colour) { return {colour.begin(), colour.end()}; }
std::vector<unsigned char> dayLand() { return bytesOf(DesignColours::area("day", "land", kLevel)); }
std::vector<unsigned char> dayPrimaryFill() { return bytesOf(DesignColours::lineFill("day", "road_primary", kLevel)); }

// The centre of the level-15 tile under a point, so that the view's tiles
// are whole tiles around it.
LatLng tileCentre(const LatLng& near) {
    double x = 0;
    double y = 0;
    UnitConvertor::QuadKey2FourByte(UnitConvertor::LatLng2QuadKey(kLevel, near), &x, &y);
    const double half = UnitConvertor::getQuadSize(kLevel) / 2;
    return UnitConvertor::FourByte2LatLng(x + half, y + half);
}

const LatLng kPlace = tileCentre(LatLng(10.0, 20.0));

// The level-15 tiles of a block five tiles wide and high around kPlace:
// more than the tool's view shows at any density it is run with here.
std::vector<std::string> keysAroundPlace() {
    double x = 0;
    double y = 0;
    UnitConvertor::Latlng2FourByte(kPlace, &x, &y);
    const double side = UnitConvertor::getQuadSize(kLevel);
    std::vector<std::string> keys;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            keys.push_back(UnitConvertor::LatLng2QuadKey(kLevel, UnitConvertor::FourByte2LatLng(x + dx * side, y + dy * side)));
    }
    return keys;
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Overwrites the stored bytes of one tile behind the store's back (the store
// refuses to write a tile that does not decode), as a damaged store would hold them.
void damageTile(const std::string& storePath, const std::string& quadKey) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &database), SQLITE_OK);
    const std::string statement = "UPDATE tiles SET data = x'63746705' WHERE quad = '" + quadKey + "'";
    EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(database), 1);
    sqlite3_close(database);
}

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tolkmaps-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        // Decoded tiles stay in the process between tests: start without any.
        qiv::CacheController::clearMemory();
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Serves land tiles with a road across for every key around kPlace, and
    // the attribution list given. The tiles of `damaged` are stored as bytes
    // that no tile decodes from, so the kit refuses them and asks again.
    void serveLand(const std::vector<std::string>& damaged = {}, const std::string& attribution = "") {
        std::vector<std::unique_ptr<FixtureTile>> tiles;
        std::vector<FixtureTile*> served;
        for (const std::string& key : keysAroundPlace()) {
            tiles.push_back(std::make_unique<FixtureTile>(key));
            FixtureTile& tile = *tiles.back();
            const double middle = tile.south() + tile.side() / 2;
            tile.fill("land").line("road_primary", {{tile.west(), middle}, {tile.west() + tile.side(), middle}});
            served.push_back(&tile);
        }
        FixtureStore::write(m_folder + "/tiles.sqlite", served);
        for (const std::string& key : damaged) damageTile(m_folder + "/tiles.sqlite", key);
        if (!attribution.empty()) TileStore(m_folder + "/tiles.sqlite", TileStore::Mode::ReadWrite).setAttribution(attribution);
        m_service = std::make_unique<StoreService>(m_folder + "/tiles.sqlite");
    }

    std::vector<std::string> serviceArguments(const std::string& secret) const {
        return {"--host", m_service->host(), "--key", m_service->account().consumerKey,
                "--secret", secret, "--ca", m_service->caFile()};
    }

    // The tool on the view of kPlace with the served account.
    ToolRun render(std::vector<std::string> extra) {
        std::vector<std::string> arguments{
            "--lat", std::to_string(kPlace.latitude), "--lng", std::to_string(kPlace.longitude),
            "--zoom", std::to_string(kLevel), "--size",
            std::to_string(kWidth) + "x" + std::to_string(kHeight), "--out", pngPath()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return run(arguments);
    }

    static ToolRun run(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        ToolRun result;
        result.status = RenderCommand::run(arguments, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::string pngPath() const { return m_folder + "/view.png"; }

    std::string m_folder;
    std::unique_ptr<StoreService> m_service;
};

}  // namespace

TEST_F(RenderCommandTest, AServiceThatCannotBeReachedEndsWithStatusOneInWords) {
    // A port that nothing listens on: bound, then closed.
    serveLand();
    const std::string host = m_service->host();
    const std::string caFile = m_service->caFile();
    m_service->stop();
    const ToolRun result = render({"--host", host, "--key", "k", "--secret", "s", "--ca", caFile});
    EXPECT_EQ(result.status, RenderCommand::kFailed);
    EXPECT_NE(result.err.find(host), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("status 1: the configuration could not be fetched"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(pngPath()));
}

TEST_F(RenderCommandTest, ARefusedLoginEndsWithStatusThreeInWords) {
    serveLand();
    const ToolRun result = render(serviceArguments("not-the-secret"));
    EXPECT_EQ(result.status, RenderCommand::kFailed);
    EXPECT_NE(result.err.find("status 3: the login failed"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(pngPath()));
}

TEST_F(RenderCommandTest, AnUnknownDesignSetIsNamedWithTheSetsTheServiceHas) {
    serveLand();
    std::vector<std::string> arguments = serviceArguments(m_service->account().consumerSecret);
    arguments.insert(arguments.end(), {"--design", "dusk"});
    const ToolRun result = render(arguments);
    EXPECT_EQ(result.status, RenderCommand::kFailed);
    EXPECT_NE(result.err.find("no design set 'dusk'; it has: day, night"), std::string::npos)
        << result.err;
}

TEST_F(RenderCommandTest, ACompleteViewIsWrittenAsPng) {
    serveLand();
    const ToolRun result = render(serviceArguments(m_service->account().consumerSecret));
    ASSERT_EQ(result.status, RenderCommand::kComplete) << result.err;
    EXPECT_NE(result.out.find(pngPath()), std::string::npos) << result.out;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(qiv::FileManager::loadPixelxAsPng(&width, &height, &pixels, pngPath()));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));
    // Land in the corners: every visible tile was drawn.
    const std::pair<int, int> corners[] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}};
    for (const auto& [x, y] : corners) {
        const size_t at = (size_t(y) * kWidth + x) * 4;
        EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + at, pixels.begin() + at + 4), dayLand())
            << x << "," << y;
    }
    // The road's soft edges blend into the frame; the image is opaque all the same.
    size_t translucent = 0;
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) translucent += pixels[alpha] != 255;
    EXPECT_EQ(translucent, 0u);
    bool roadFound = false;
    for (int y = kHeight / 2 - 4; y <= kHeight / 2 + 4; ++y) {
        const size_t at = (size_t(y) * kWidth + kWidth / 2) * 4;
        roadFound |= std::vector<unsigned char>(pixels.begin() + at, pixels.begin() + at + 4) == dayPrimaryFill();
    }
    EXPECT_TRUE(roadFound) << "no road across the middle";
}

TEST_F(RenderCommandTest, TheAttributionOfWhatIsInViewIsStampedInTheBottomRightCorner) {
    serveLand({}, R"([{"text": "Fixture land", "levels": [10, 18], "bounds": [[19, 9, 21, 11]]},
                     {"text": "Data of another place", "levels": [10, 18], "bounds": [[-60, -40, -50, -30]]}])");
    const ToolRun result = render(serviceArguments(m_service->account().consumerSecret));
    ASSERT_EQ(result.status, RenderCommand::kComplete) << result.err;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(qiv::FileManager::loadPixelxAsPng(&width, &height, &pixels, pngPath()));
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * 4));
    const auto pixel = [&pixels](int x, int y) {
        const size_t at = (size_t(y) * kWidth + x) * 4;
        return std::vector<unsigned char>(pixels.begin() + at, pixels.begin() + at + 4);
    };
    // Where the stamp of the view's one text lies: its light backing starts
    // there, and the land goes on just beside it.
    std::vector<uint8_t> blank(pixels.size(), 0);
    const AttributionStamp::Box box =
        AttributionStamp(RenderOptions::kDefaultFontPath, 160).draw({"Fixture land"}, blank, kWidth, kHeight);
    ASSERT_GT(box.width, 0);
    const int middle = box.top + box.height / 2;
    for (int channel = 0; channel < 3; ++channel) EXPECT_GE(pixel(box.left + 1, middle)[channel], 248);
    EXPECT_EQ(pixel(box.left - 2, middle), dayLand());
    EXPECT_EQ(pixel(box.left + 1, box.top - 2), dayLand());
}

TEST_F(RenderCommandTest, AViewStillIncompleteAtTheTimeLimitNamesTheMissingTile) {
    // A tile the kit cannot read stays missing (a tile the service leaves
    // out would be settled as empty instead).
    const std::string missing = UnitConvertor::LatLng2QuadKey(kLevel, kPlace);
    serveLand({missing});
    std::vector<std::string> arguments = serviceArguments(m_service->account().consumerSecret);
    arguments.insert(arguments.end(), {"--timeout", "3"});
    const ToolRun result = render(arguments);
    EXPECT_EQ(result.status, RenderCommand::kIncomplete) << result.err;
    EXPECT_TRUE(std::filesystem::exists(pngPath())) << "the partial view is written all the same";
    EXPECT_NE(result.err.find("tiles still missing (1): " + missing), std::string::npos)
        << result.err;
}

TEST(RenderCommandLineTest, TheExecutableAnswersHelpAndBadArgumentsWithoutAService) {
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"--help", 0, "usage: tolkmaps-render"},
        {"--zoom 3", 2, "--out is required"},
        {"--out x.png --size big", 2, "--size needs WIDTHxHEIGHT"},
    };
    for (const auto& commandCase : cases) {
        const std::string command =
            std::string(TOLKMAPS_RENDER_BINARY) + " " + commandCase.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), commandCase.status) << commandCase.arguments;
        EXPECT_NE(output.find(commandCase.says), std::string::npos)
            << commandCase.arguments << ": " << output;
    }
}
