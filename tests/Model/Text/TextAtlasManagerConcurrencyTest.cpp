/*
 * Tests how TextAtlasManager builds text atlases on worker threads and hands them out later.
 * getAtlasRequest schedules tiles and returns how many it scheduled; getAtlas returns the
 * placements of cached atlases, with pixel samples only for the keys named in its last argument.
 * SetUp registers two designs, creates one memory atlas per design for OWNER, and builds one tile
 * per key. Tests hold g_mutexCreateText to keep workers from finishing. They read the shared
 * in-flight list g_threadListAtlas under g_mutexAtlasList to see what is still being built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CacheController.h"
#include "DesignController.h"
#include "Mutex.h"
#include "TextAtlasCreator.h"
#include "TextAtlasManager.h"
#include "TextAtlasTileFixture.h"
#include "WaitFor.h"

using namespace qiv;
using namespace text_atlas_test;

namespace {

// Links the memory atlases, every manager and the in-flight entries; inFlight counts only entries
// with this owner.
const char* const OWNER = "manager-test";

class TextAtlasManagerConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both designs carry the same point design for "city" in "jpn", so only the design name
        // tells their atlases apart.
        std::unique_ptr<K7DataCtg> global(design_test::groupOf(
            {design_test::designSet("day", {255, 255, 255, 255}, {}, {pointDesign("city", 3, {"jpn"})}),
             design_test::designSet("night", {0, 0, 0, 255}, {}, {pointDesign("city", 3, {"jpn"})})}));
        DesignController::createDesign(global.get(), "");
        for (const char* design : {"day", "night"}) CacheController::createMemoryAtlas(OWNER, design);
        // Each tile holds one city point with two labels, and the first names the key, so two keys
        // never give the same text.
        for (const std::string& key : m_keys) {
            m_tiles[key] = tile(key, {"jpn"}, {pointRecord("city", {Label{1, {"Tokyo " + key}}, Label{2, {"大阪"}}})});
        }
    }
    void TearDown() override {
        // The fixture owns the tiles, so a test that deletes one early must also erase it from
        // m_tiles, or it is deleted twice.
        for (auto& [key, record] : m_tiles) delete record;
        CacheController::eraseMemoryAtlas(OWNER);
        DesignController::clear();
    }

    // A fresh copy on each call, so keys erased from m_tiles no longer reach the manager.
    std::map<std::string, const K7DataGroup*> tiles() const { return {m_tiles.begin(), m_tiles.end()}; }

    static std::unique_ptr<TextAtlasManager> makeManager() {
        auto manager = std::make_unique<TextAtlasManager>(OWNER);
        manager->setFontPath({{"jpn", FONT}});
        return manager;
    }

    static size_t inFlight(const std::string& design) {
        MutexLock lock(g_mutexAtlasList);
        // The lock keeps workers from changing the list while it is counted; an entry matches on
        // owner (element 0) and design (element 1).
        return std::count_if(g_threadListAtlas.begin(), g_threadListAtlas.end(), [&](const AtlasInFlight& entry) {
            return std::get<0>(entry) == OWNER && std::get<1>(entry) == design;
        });
    }

    // Atlas workers are slow under the thread sanitizer: a minute each.
    static bool waitUntil(const std::function<bool()>& condition) {
        return waitFor(condition, std::chrono::seconds(60));
    }

    // Asks for the atlases of every key until all are cached (or time is up).
    static bool waitForAtlases(const TextAtlasManager& manager, const std::string& design,
                               const std::vector<std::string>& keys) {
        return waitUntil([&] {
            AtlasPlacementMap infos;
            AtlasImageMap images;
            // An empty pixel list asks only for placements, which are enough to tell that an atlas
            // is cached.
            manager.getAtlas(design, keys, infos, images, {});
            return infos.size() == keys.size();
        });
    }

    const std::vector<std::string> m_keys = {"120", "121", "122", "123", "130"};
    std::map<std::string, K7DataCtg*> m_tiles;
};

TEST_F(TextAtlasManagerConcurrencyTest, MissingAtlasesAreMadeOnTheWorkersAndHandedOutOnTheNextCall) {
    auto manager = makeManager();
    AtlasPlacementMap infos;
    AtlasImageMap images;
    // Nothing has been built yet, so even a request for every key with pixels returns nothing.
    manager->getAtlas("day", m_keys, infos, images, m_keys);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(images.empty());

    // "999" has no tile, so only two keys are scheduled.
    EXPECT_EQ(manager->getAtlasRequest("day", {"121", "123", "999"}, tiles()), 2);
    // The workers read copies: the tiles may leave the tile cache meanwhile.
    for (const char* key : {"121", "123"}) {
        // Deleting the tiles after the request shows the workers no longer need them.
        delete m_tiles[key];
        m_tiles.erase(key);
    }
    ASSERT_TRUE(waitForAtlases(*manager, "day", {"121", "123"}));

    // Only 121 and 123 were built, and pixels are asked for 123 alone.
    manager->getAtlas("day", m_keys, infos, images, {"123"});
    ASSERT_EQ(infos.size(), 2u);
    ASSERT_EQ(images.size(), 2u);
    for (const char* key : {"121", "123"}) {
        SCOPED_TRACE(key);
        // Two labels per tile give two placements.
        EXPECT_EQ(infos[key].size(), 2u);
        ASSERT_FALSE(images[key].empty());
        const AtlasImage& atlas = images[key].front();
        // Pixels come only for the keys asked for them.
        const size_t expected = std::string(key) == "123" ? static_cast<size_t>(atlas.width) * atlas.height * 4 : 0;
        EXPECT_GT(atlas.width, 0);
        EXPECT_EQ(atlas.samples.size(), expected);
    }
    const std::vector<uint8_t>& restored = images["123"].front().samples;
    // Not all samples are zero, so text was drawn into the atlas.
    EXPECT_TRUE(std::any_of(restored.begin(), restored.end(), [](uint8_t sample) { return sample != 0; }));
    EXPECT_TRUE(waitUntil([] { return inFlight("day") == 0; }));
}

TEST_F(TextAtlasManagerConcurrencyTest, ATileInFlightIsNotScheduledTwiceHoweverManyFramesAskForIt) {
    auto manager = makeManager();
    {
        // Rasterizing waits while the test holds the renderer, so every
        // request below finds the tile still in flight.
        std::unique_lock<Mutex> renderer(g_mutexCreateText);
        EXPECT_EQ(manager->getAtlasRequest("day", {"122"}, tiles()), 1);
        // While the tile is in flight, later requests schedule nothing and return 0.
        for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(manager->getAtlasRequest("day", {"122"}, tiles()), 0);
        EXPECT_EQ(inFlight("day"), 1u);
        // Another design is another atlas.
        EXPECT_EQ(manager->getAtlasRequest("night", {"122"}, tiles()), 1);
    }
    ASSERT_TRUE(waitForAtlases(*manager, "day", {"122"}));
    ASSERT_TRUE(waitForAtlases(*manager, "night", {"122"}));
    // A finished atlas leaves the in-flight list right after it is stored.
    EXPECT_TRUE(waitUntil([] { return inFlight("day") == 0 && inFlight("night") == 0; }));
    // Once the tile has left the in-flight list, a new request schedules it again, even though its
    // atlas is already cached.
    EXPECT_EQ(manager->getAtlasRequest("day", {"122"}, tiles()), 1);
}

TEST_F(TextAtlasManagerConcurrencyTest, AtlasesOfOneDesignAreNotHandedOutForAnother) {
    auto manager = makeManager();
    ASSERT_EQ(manager->getAtlasRequest("day", m_keys, tiles()), 5);
    ASSERT_TRUE(waitForAtlases(*manager, "day", m_keys));
    AtlasPlacementMap infos;
    AtlasImageMap images;
    // The day atlases are cached, yet asking for night returns nothing.
    manager->getAtlas("night", m_keys, infos, images, m_keys);
    EXPECT_TRUE(infos.empty());
}

TEST_F(TextAtlasManagerConcurrencyTest, DestroyingTheManagerReleasesTheAtlasesItDroppedFromItsQueue) {
    auto manager = makeManager();
    // Taken before scheduling, so no worker can finish while the manager is destroyed.
    std::unique_lock<Mutex> renderer(g_mutexCreateText);
    ASSERT_EQ(manager->getAtlasRequest("day", m_keys, tiles()), 5);
    // Three workers wait for the renderer; two tiles wait in the queue and
    // are dropped when the pool stops.
    std::thread destroy([&manager] { manager.reset(); });
    // Gives the destructor time to stop the pool and drop the queued tiles before the renderer is
    // released.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    renderer.unlock();
    destroy.join();
    EXPECT_EQ(inFlight("day"), 0u);

    // A new manager of the same owner makes whatever is still missing.
    auto next = makeManager();
    AtlasPlacementMap infos;
    AtlasImageMap images;
    // Which atlases the three running workers finished is not fixed, so the missing keys are
    // collected instead of assumed.
    next->getAtlas("day", m_keys, infos, images, {});
    std::vector<std::string> missing;
    for (const std::string& key : m_keys) {
        if (infos.count(key) == 0) missing.push_back(key);
    }
    // Every missing key is scheduled, so no dropped tile was left in the in-flight list.
    EXPECT_EQ(next->getAtlasRequest("day", missing, tiles()), static_cast<int>(missing.size()));
    EXPECT_TRUE(waitForAtlases(*next, "day", m_keys));
}

}  // namespace

namespace {

// An indoor tile: its data group's child f + 1 holds the buildings of floor
// index f, each with its language header first and its label records third.
K7DataCtg* indoorTile(const std::string& quadKey, const std::string& name) {
    // The language header group, tagged "lgt" with "jpn".
    auto* codes = design_test::groupOf({tagged("lgt", std::string("jpn"))});
    // Child 0 holds the language header, child 1 is empty and child 2 holds the label records.
    auto* building = design_test::groupOf(
        {design_test::groupOf({codes}), new K7DataCtg(),
         design_test::groupOf({pointRecord("city", {Label{5, {name}}, Label{6, {name + " 2"}}})})});
    // The building sits in child 2, which is floor index 1; children 0, 1 and 3 are empty.
    auto* data = design_test::groupOf({design_test::groupOf({}), new K7DataCtg(), design_test::groupOf({building}),
                                       new K7DataCtg()});
    // The tile's header group holds the quad key, followed by the data group.
    return design_test::groupOf({design_test::groupOf({tagged("qak", quadKey)}), data});
}

}  // namespace

TEST_F(TextAtlasManagerConcurrencyTest, IndoorAtlasesOfTwoFloorsAreCachedUnderTheirOwnKeys) {
    auto manager = makeManager();
    std::unique_ptr<K7DataCtg> indoor(indoorTile("123", "Hall"));
    const std::map<std::string, const K7DataGroup*> tiles = {{"123", indoor.get()}, {"122", indoor.get()}};
    // Floor index 1 is the data group's third child; -1 means no indoor data.
    const std::map<std::string, int> floors = {{"123", 1}, {"122", -1}};
    // Only 123 has a floor index other than -1, so one tile is scheduled.
    EXPECT_EQ(manager->getIndoorAtlasRequest("day", 1, floors, tiles), 1);
    // The same tile for floor 2 is a separate request and is scheduled too.
    EXPECT_EQ(manager->getIndoorAtlasRequest("day", 2, floors, tiles), 1);
    for (int floor : {1, 2}) {
        SCOPED_TRACE(floor);
        AtlasPlacementMap infos;
        AtlasImageMap images;
        ASSERT_TRUE(waitUntil([&] {
            manager->getIndoorAtlas("day", {"123", "122"}, floor, infos, images, {"123", "122"});
            return infos.count("123") == 1;
        }));
        // 122 has floor -1, so it never gets an indoor atlas.
        EXPECT_EQ(infos.count("122"), 0u);
        EXPECT_EQ(infos["123"].size(), 2u);
        ASSERT_EQ(images["123"].size(), 1u);
        // The atlas is cached under the floor's own indoor key, so floors 1 and 2 do not overwrite
        // each other.
        EXPECT_TRUE(CacheController::existAtlasIndoor({"day", TextAtlasManager::indoorKey("123", floor)}));
    }
    // The key is the quad key and the floor joined by an underscore.
    EXPECT_EQ(TextAtlasManager::indoorKey("123", 2), "123_2");
}
