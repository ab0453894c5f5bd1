// The data's attribution from the tile store through the real map service to
// the start-up snapshot and the engine facade, which answers the texts of what
// is in view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CacheController.h"
#include "Initializer.h"
#include "MapServiceFixture.h"
#include "SampleTiles.h"
#include "ScratchDirectory.h"
#include "TileStore.h"
#include "VeltarEngine.h"

using namespace tolkmaps::service;

using qiv::CameraPosition;
using qiv::Initializer;
using qiv::LatLng;
using qiv::Point;
using qiv::VeltarEngine;

namespace {

// Each source has a text, a range of levels and one or more boxes, read as west, south, east,
// north, as the cases below bear out. "World outlines" covers every place from level 1, while the
// other two start at level 10 and cover only their boxes.
const std::string kAttribution = R"([
  {"text": "City streets", "levels": [10, 18], "bounds": [[-56.34, -34.94, -55.98, -34.81], [71.27, 51.06, 71.64, 51.29]]},
  {"text": "World outlines", "levels": [1, 18], "bounds": [[-180, -85, 180, 85]]},
  {"text": "Coast survey", "levels": [10, 18], "bounds": [[-3.94, 51.18, -3.86, 51.24]]}
])";

// The real service on a sample store whose attribution row holds `attribution`.
class AttributedService {
public:
    // m_folder is declared before m_service, so it exists when storeOptions uses it in this
    // initializer.
    explicit AttributedService(const std::string& attribution) : m_service(storeOptions(attribution)) {}

    // Runs the kit's start-up against the service.
    int startUp() {
        // Points the kit's shared setting at this service's host before start-up reads it.
        Initializer::m_setting.configHost = m_service.host();
        return Initializer::initialize(m_service.host(), m_service.account().consumerKey,
                                       m_service.account().consumerSecret, "", m_cache.path(), "",
                                       m_service.caFile(), 160, 1, "");
    }

private:
    MapServiceFixture::Options storeOptions(const std::string& attribution) {
        MapServiceFixture::Options options;
        options.storeFile = m_folder.file("tiles.sqlite");
        SampleTiles::writeStore(options.storeFile, MapServiceFixture::kServiceId, MapServiceFixture::kGlobalVersion,
                                MapServiceFixture::kLocalVersion, SampleTiles::keysOfLevel(1), 1, 2);
        // The sample store is written first. This temporary then reopens the file read-write only
        // to replace its attribution row, and it closes at the end of the statement.
        TileStore(options.storeFile, TileStore::Mode::ReadWrite).setAttribution(attribution);
        return options;
    }

    ScratchDirectory m_folder;
    ScratchDirectory m_cache;
    MapServiceFixture m_service;
};

class VeltarEngineAttributionTest : public ::testing::Test {
protected:
    // Start-up fills the shared caches, so emptying and disabling them stops one test's tiles from
    // reaching the next.
    void TearDown() override {
        qiv::CacheController::clearMemory();
        qiv::CacheController::setEnabled(false);
    }
    // The facade's answer for a north-up view of `target` at `zoom`, tilted by `tilt`.
    std::vector<std::string> textsAt(const LatLng& target, double zoom, double tilt = 0) {
        // The target is placed at the window's centre, because the facade answers from the view
        // the camera sets.
        m_engine.setPosition(CameraPosition(target, zoom, tilt, 0), 0, 0, Point(kWidth / 2, kHeight / 2));
        return m_engine.attribution();
    }

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    VeltarEngine m_engine{"attribution-under-test"};
};

// The window size is set before the camera so that the view's extent is known. The start-up's list
// must equal a fresh parse of the served text, and the engine must share it.
TEST_F(VeltarEngineAttributionTest, StartUpKeepsTheServedListAndTheEngineAnswersWhatIsInView) {
    AttributedService service(kAttribution);
    m_engine.setWindowSize(kWidth, kHeight);
    ASSERT_EQ(service.startUp(), Initializer::kReady);
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->attribution, qiv::DataAttribution::fromJson(kAttribution));
    EXPECT_EQ(m_engine.attributionSources(), startup->attribution.sources());

    const LatLng montevideo(-34.9065, -56.2045);
    const LatLng astana(51.128, 71.43);
    const LatLng devon(51.205, -3.90);
    const LatLng pacific(0, -150);
    struct Case {
        const char* name;
        LatLng target;
        double zoom;
        double tilt;
        std::vector<std::string> texts;
    };
    // The texts follow the list's order. Montevideo at level 6 is below the range starting at 10
    // that "City streets" needs. The open Pacific falls only in the world box, and tilting over
    // Montevideo still names the streets.
    const std::vector<Case> cases{
        {"Montevideo at 16", montevideo, 16, 0, {"City streets", "World outlines"}},
        {"Astana at 15, the source's second box", astana, 15, 0, {"City streets", "World outlines"}},
        {"Devon at 15", devon, 15, 0, {"World outlines", "Coast survey"}},
        {"Montevideo at 6, below the street levels", montevideo, 6, 0, {"World outlines"}},
        {"open sea at 12", pacific, 12, 0, {"World outlines"}},
        {"tilted over Montevideo at 17", montevideo, 17, 45, {"City streets", "World outlines"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(textsAt(test.target, test.zoom, test.tilt), test.texts) << test.name;
    }
}

TEST_F(VeltarEngineAttributionTest, AnUnusableListStillStartsTheKitWithNoAttribution) {
    // One answer is not JSON and the other is a lone object rather than a list, so neither parses
    // into sources.
    for (const std::string& served : {std::string("<html>oops</html>"), std::string(R"({"text": "x"})")}) {
        AttributedService service(served);
        ASSERT_EQ(service.startUp(), Initializer::kReady) << served;
        ASSERT_NE(Initializer::current(), nullptr);
        EXPECT_TRUE(Initializer::current()->attribution.sources().empty()) << served;
        m_engine.setWindowSize(kWidth, kHeight);
        EXPECT_TRUE(textsAt(LatLng(-34.9065, -56.2045), 16).empty()) << served;
    }
}

// The camera is never placed here, so the facade has no view and answers with nothing.
TEST_F(VeltarEngineAttributionTest, NothingBeforeTheCameraIsPlaced) {
    AttributedService service(kAttribution);
    ASSERT_EQ(service.startUp(), Initializer::kReady);
    EXPECT_TRUE(m_engine.attribution().empty());
}

}  // namespace
