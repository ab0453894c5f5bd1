/*
 * Drives GLMapObjectOrganizer through whole frames on small tiles built by the map-tile fixture,
 * and checks what it hands to the draw controller. Each frame starts with willDrawFrame. Each tile
 * is then drawn as prepare, read the opaque and transparent lists, clear, so that every Drawn
 * holds only that tile's objects. The tests cover design colours and z order, rebasing on the
 * normalize point, the limit of one build per frame and the time budget, and the tile cache with
 * its capacity and invalidation. They also cover cached ancestors shown masked for tiles not yet
 * built, placeholders, and splitting lines once 16-bit indices run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DesignController.h"
#include "GLLinePolygonObject.h"
#include "GLMapObjectOrganizer.h"
#include "GLPolygonObject.h"
#include "MapTileFixture.h"

namespace {

using namespace map_tile;
using design_test::area;
using design_test::designSet;
using design_test::line;
using qiv::DesignController;
using qiv::GLCoord;
using qiv::GLLinePolygonObject;
using qiv::GLMapObjectOrganizer;
using qiv::GLObject;
using qiv::MapObjectOrganizer;

// Colours are 8-bit RGBA, and unitColor turns them into the 0..1 floats the objects report. LAKE
// and QUAD_LINE have alpha below 255, and their objects are the ones expected in the transparent
// list.
const _K7D_STR_COLOR LAND{243, 240, 232, 255};
const _K7D_STR_COLOR LAKE{20, 90, 200, 128};
const _K7D_STR_COLOR ROAD{200, 30, 30, 255};
const _K7D_STR_COLOR QUAD_LINE{127, 127, 127, 127};
// Level 3 matches the three-digit keys such as "012" used below.
constexpr int kLevel = 3;

// Copies the object's four colour floats into an array so that they compare with unitColor by
// value.
std::array<float, 4> colorOf(const GLObject& object) {
    const float* rgba = object.getColor().get();
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Keeps the map's iteration order, which the tests rely on when they index opaque[0] and
// opaque[1].
std::vector<std::shared_ptr<GLObject>> objectsOf(const MapObjectOrganizer::ObjectMap& map) {
    std::vector<std::shared_ptr<GLObject>> objects;
    for (const auto& entry : map) objects.push_back(entry.second);
    return objects;
}

// An organizer with the "test" design set at level 3 (land, lake, road) and
// a frame set up over the world's south-west quarter.
class GLMapObjectOrganizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Land also gets designs at levels 4 and 2, so the two-digit key "01" and the four-digit
        // keys below have a design to draw with.
        m_global.reset(design_test::groupOf(
            {designSet("test", {1, 2, 3, 255},
                       {area("land", kLevel, LAND), area("lake", kLevel, LAKE),
                        line("road", kLevel, 4.0f, ROAD), area("land", kLevel + 1, LAND),
                        area("land", kLevel - 1, LAND)},
                       {})}));
        // DesignController holds its designs globally, which is why TearDown clears them after
        // each test.
        DesignController::createDesign(m_global.get(), "");
        m_organizer.setDesignName("test");
        // The corners run north-west, south-west, south-east, north-east; 2147483648 is 2^31, so
        // the region spans 0..2^31 on both axes.
        const GLCoord corners[4] = {{0, 2147483648.0, 0, true},
                                    {0, 0, 0, true},
                                    {2147483648.0, 0, 0, true},
                                    {2147483648.0, 2147483648.0, 0, true}};
        m_organizer.setVisibleRegion(corners);
        m_organizer.setWindowSize(800, 600);
        m_organizer.setFragmentDistance(1000.0, 1000.0);
        // Vertices are stored relative to this point: a world x of X is stored as X − 1000 and a
        // world y of Y as Y − 2000.
        m_organizer.setNormalizePoint(1000.0, 2000.0);
        // Opens the first frame so that a test can draw at once; every later frame needs
        // nextFrame.
        m_organizer.willDrawFrame();
    }
    void TearDown() override { DesignController::clear(); }

    // Draws one tile as the draw controller does: prepare, read, clear.
    struct Drawn {
        bool complete;
        bool needMask;
        std::vector<std::shared_ptr<GLObject>> opaque;
        std::vector<std::shared_ptr<GLObject>> transparent;
    };
    Drawn draw(K7DataCtg& tile, const std::string& key) {
        Drawn drawn{};
        drawn.complete = m_organizer.setK7DataGround(&tile, key, drawn.needMask);
        drawn.opaque = objectsOf(m_organizer.getMapData());
        drawn.transparent = objectsOf(m_organizer.getTransparentMapData());
        // Clearing is required so that the next draw's lists hold only its own tile's objects.
        m_organizer.clearMapObject();
        return drawn;
    }
    void nextFrame() { m_organizer.willDrawFrame(); }

    std::unique_ptr<K7DataCtg> m_global;
    GLMapObjectOrganizer m_organizer;
};

TEST_F(GLMapObjectOrganizerTest, BuildsAreasAndLinesWithTheDesignColours) {
    const std::string key = "012";
    // The lake sits in the first section, the background one, while land and road sit in the
    // second.
    auto tile = map_tile::tile(
        key, {areaGroup("lake", {rectangle(key, 0.2, 0.2, 0.4, 0.4)})},
        {areaGroup("land", {rectangle(key, 0, 0, 1, 1)}),
         lineGroup("road", {coordinates(key, {{0.1, 0.5}, {0.9, 0.5}})})});

    Drawn drawn = draw(*tile, key);

    EXPECT_TRUE(drawn.complete);
    EXPECT_FALSE(drawn.needMask);
    // Only two objects are opaque, because the half-transparent lake is listed separately.
    ASSERT_EQ(drawn.opaque.size(), 2u);
    const GLObject& land = *drawn.opaque[0];
    EXPECT_EQ(land.getObjectType(), qiv::POLYGON_OBJECT);
    EXPECT_EQ(colorOf(land), unitColor(LAND));
    // A rectangle makes two triangles, so six vertices.
    EXPECT_EQ(land.getVerticesNum(), 6);
    const GLObject& road = *drawn.opaque[1];
    EXPECT_EQ(road.getObjectType(), qiv::POLYGON_LINE_OBJECT);
    EXPECT_EQ(colorOf(road), unitColor(ROAD));
    EXPECT_FLOAT_EQ(static_cast<const GLLinePolygonObject&>(road).getLineWidth(), 4.0f);
    // Designs of one level are ordered as the table lists them.
    EXPECT_LT(land.getZindex(), road.getZindex());
    // The half-transparent lake goes to the transparent list.
    ASSERT_EQ(drawn.transparent.size(), 1u);
    EXPECT_EQ(colorOf(*drawn.transparent[0]), unitColor(LAKE));

    // Vertices are rebased on the frame's origin.
    const auto [x, y] = worldPoint(key, {0, 0});
    // worldPoint gives the tile's south-west corner in world units; subtracting the normalize
    // point (1000, 2000) gives the stored float.
    EXPECT_FLOAT_EQ(land.getPoints()[0], static_cast<float>(x - 1000.0));
    EXPECT_FLOAT_EQ(land.getPoints()[1], static_cast<float>(y - 2000.0));
}

TEST_F(GLMapObjectOrganizerTest, AGroupOfSeveralTriangleListsIsOneDrawableDrawnOnce) {
    const std::string key = "012";
    auto tile = map_tile::tile(key, {},
                               {areaGroup("land", {rectangle(key, 0, 0, 0.5, 0.5),
                                                   rectangle(key, 0.5, 0.5, 1, 1)})});
    Drawn drawn = draw(*tile, key);
    ASSERT_EQ(drawn.opaque.size(), 1u);
    // The two rectangles of six vertices each are merged into one object of 12.
    EXPECT_EQ(drawn.opaque[0]->getVerticesNum(), 12);
}

TEST_F(GLMapObjectOrganizerTest, TilesWithoutDrawableContentAreComplete) {
    const std::string key = "012";
    struct Case {
        const char* name;
        std::unique_ptr<K7DataCtg> tile;
    };
    Case cases[] = {
        {"empty sections", map_tile::tile(key, {}, {})},
        {"no body", std::make_unique<K7DataCtg>()},
    };
    for (Case& each : cases) {
        Drawn drawn = draw(*each.tile, key);
        EXPECT_TRUE(drawn.complete) << each.name;
        EXPECT_TRUE(drawn.opaque.empty() && drawn.transparent.empty()) << each.name;
        // A tile that produced no objects leaves nothing in the cache.
        EXPECT_FALSE(m_organizer.existCache(key)) << each.name;
    }
}

TEST_F(GLMapObjectOrganizerTest, AGroupWithoutDesignIsSkippedAndTheOthersDrawn) {
    const std::string key = "012";
    auto tile = map_tile::tile(key, {},
                               {areaGroup("unknown", {rectangle(key, 0, 0, 1, 1)}),
                                areaGroup("land", {rectangle(key, 0, 0, 1, 1)})});
    Drawn drawn = draw(*tile, key);
    EXPECT_TRUE(drawn.complete);
    ASSERT_EQ(drawn.opaque.size(), 1u);
    EXPECT_EQ(colorOf(*drawn.opaque[0]), unitColor(LAND));
}

TEST_F(GLMapObjectOrganizerTest, OnlyOneTileIsBuiltPerFrame) {
    auto first = filledTile("012", "land");
    auto second = filledTile("013", "land");

    // The first tile uses the frame's single build, so the second is refused and shows nothing.
    EXPECT_TRUE(draw(*first, "012").complete);
    Drawn waiting = draw(*second, "013");
    EXPECT_FALSE(waiting.complete);
    EXPECT_FALSE(waiting.needMask);  // no ancestor cached: nothing stands in
    EXPECT_TRUE(waiting.opaque.empty());
    EXPECT_FALSE(m_organizer.existCache("013"));

    // A new frame frees the build again: "012" comes from the cache, so "013" can be built.
    nextFrame();
    Drawn cached = draw(*first, "012");
    Drawn built = draw(*second, "013");
    EXPECT_TRUE(cached.complete);
    EXPECT_TRUE(built.complete);
    EXPECT_EQ(built.opaque.size(), 1u);
    EXPECT_TRUE(m_organizer.existCache("013"));
}

// With a budget, a frame goes on building tiles until it has run longer than
// the budget; its first tile is built whatever it costs.
TEST_F(GLMapObjectOrganizerTest, AFrameBuildsFurtherTilesWhileItsBudgetLasts) {
    struct Case {
        const char* name;
        double budgetMilliseconds;
        bool secondBuilt;
    };
    // A budget of 60000 ms outlasts any build, while 1e-9 ms is spent by the first build alone, so
    // the second and third tiles are then refused.
    const Case cases[] = {{"ample budget", 60000.0, true}, {"budget spent by the first tile", 1e-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the cache makes each case build all three tiles afresh.
        m_organizer.clearMapCache();
        m_organizer.setFrameBuildBudget(c.budgetMilliseconds);
        nextFrame();
        auto first = filledTile("012", "land");
        auto second = filledTile("013", "land");
        auto third = filledTile("020", "land");
        EXPECT_TRUE(draw(*first, "012").complete);
        EXPECT_EQ(draw(*second, "013").complete, c.secondBuilt);
        EXPECT_EQ(draw(*third, "020").complete, c.secondBuilt);
        EXPECT_EQ(m_organizer.existCache("013"), c.secondBuilt);
    }
}

TEST_F(GLMapObjectOrganizerTest, ACachedTileIsReusedAndRebasedOnTheNewOrigin) {
    auto tile = filledTile("012", "land");
    Drawn first = draw(*tile, "012");
    nextFrame();
    m_organizer.setNormalizePoint(5000.0, 7000.0);
    Drawn again = draw(*tile, "012");

    ASSERT_EQ(again.opaque.size(), 1u);
    // The same pointer: the cached object is shared, not built again.
    EXPECT_EQ(again.opaque[0], first.opaque[0]);  // the same drawable, not rebuilt
    const auto [x, y] = worldPoint("012", {0, 0});
    // Rebased on the new point (5000, 7000) although it was built under (1000, 2000).
    EXPECT_FLOAT_EQ(again.opaque[0]->getPoints()[0], static_cast<float>(x - 5000.0));
    EXPECT_FLOAT_EQ(again.opaque[0]->getPoints()[1], static_cast<float>(y - 7000.0));
}

TEST_F(GLMapObjectOrganizerTest, AWaitingTileShowsItsNearestCachedAncestorMasked) {
    auto parent = filledTile("01", "land");
    auto other = filledTile("013", "land");
    auto child = filledTile("012", "land");
    Drawn parentDrawn = draw(*parent, "01");
    nextFrame();
    draw(*other, "013");  // uses this frame's build

    // With the build taken, "012" can't be built, so its nearest cached ancestor "01" stands in
    // for it.
    Drawn drawn = draw(*child, "012");
    EXPECT_FALSE(drawn.complete);
    // needMask is set because what is shown is a larger ancestor and not the tile itself.
    EXPECT_TRUE(drawn.needMask);
    ASSERT_EQ(drawn.opaque.size(), 1u);
    EXPECT_EQ(drawn.opaque[0], parentDrawn.opaque[0]);
    EXPECT_FALSE(m_organizer.existCache("012"));
}

// The frame's placeholder for a missing tile: its key, and the "QuadLine"
// outline around its square in the background section.
std::unique_ptr<K7DataCtg> placeholder(const std::string& key) {
    // The fifth point returns to (0, 0) to close the square.
    return tile(key, {lineGroup("QuadLine", {coordinates(key, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})})},
                {});
}

TEST_F(GLMapObjectOrganizerTest, APlaceholderWithoutCachedAncestorDrawsOnlyTheOutline) {
    auto missing = placeholder("0123");
    // No ancestor is cached, so only the outline is shown.
    Drawn drawn = draw(*missing, "0123");

    EXPECT_FALSE(drawn.needMask);
    EXPECT_TRUE(drawn.opaque.empty());
    ASSERT_EQ(drawn.transparent.size(), 1u);  // the outline is half transparent
    EXPECT_EQ(drawn.transparent[0]->getObjectType(), qiv::POLYGON_LINE_OBJECT);
    EXPECT_EQ(colorOf(*drawn.transparent[0]), unitColor(QUAD_LINE));
    // The outline is drawn anew for every frame and never cached.
    EXPECT_FALSE(m_organizer.existCache("0123"));
}

TEST_F(GLMapObjectOrganizerTest, APlaceholderWithACachedAncestorDrawsTheAncestorMasked) {
    auto ancestor = filledTile("01", "land");
    Drawn ancestorDrawn = draw(*ancestor, "01");
    nextFrame();

    auto missing = placeholder("0123");
    // "01" is cached and is an ancestor of "0123", so it takes the outline's place.
    Drawn drawn = draw(*missing, "0123");
    EXPECT_TRUE(drawn.needMask);
    EXPECT_TRUE(drawn.transparent.empty());  // no outline
    ASSERT_EQ(drawn.opaque.size(), 1u);
    EXPECT_EQ(drawn.opaque[0], ancestorDrawn.opaque[0]);
}

TEST_F(GLMapObjectOrganizerTest, ABackgroundSectionIsRebuiltEveryFrameAndNotCached) {
    const std::string key = "012";
    auto tile = map_tile::tile(key, {areaGroup("land", {rectangle(key, 0, 0, 1, 1)})}, {});
    Drawn first = draw(*tile, key);
    nextFrame();
    Drawn second = draw(*tile, key);
    ASSERT_EQ(first.opaque.size(), 1u);
    ASSERT_EQ(second.opaque.size(), 1u);
    // Different pointers: the background object is built anew in each frame.
    EXPECT_NE(first.opaque[0], second.opaque[0]);
    EXPECT_FALSE(m_organizer.existCache(key));
}

TEST_F(GLMapObjectOrganizerTest, ChangingTheDesignEmptiesTheCache) {
    auto tile = filledTile("012", "land");
    draw(*tile, "012");
    ASSERT_TRUE(m_organizer.existCache("012"));
    // Setting the design name, even to the one already set, is expected to empty the cache.
    m_organizer.setDesignName("test");
    EXPECT_FALSE(m_organizer.existCache("012"));
}

TEST_F(GLMapObjectOrganizerTest, TheCacheKeepsTheHundredMostRecentTiles) {
    // One tile more than the cache holds, so the first one built must be evicted.
    const int tiles = GLMapObjectOrganizer::kTileCacheCapacity + 1;
    // Level-4 keys (land has a design there), built in this order.
    std::vector<std::string> keys;
    for (int i = 0; i < tiles; ++i) {
        std::string key;
        // Writes i as four base-4 digits, highest first: i = 5 gives "0011".
        for (int digit = 3; digit >= 0; --digit) key += static_cast<char>('0' + ((i >> (2 * digit)) & 3));
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        auto tile = filledTile(key, "land");
        // Each tile gets its own frame, since only one tile is built per frame.
        nextFrame();
        draw(*tile, key);
    }
    EXPECT_FALSE(m_organizer.existCache(keys.front()));
    // keys[1] survives, because only the oldest tile is dropped.
    EXPECT_TRUE(m_organizer.existCache(keys[1]));
    EXPECT_TRUE(m_organizer.existCache(keys.back()));
}

TEST_F(GLMapObjectOrganizerTest, AHeaderWithoutKeyTakesTheKeyTheTileWasFoundBy) {
    const std::string key = "012";
    // The trailing false leaves the key out of the header; the tile is expected to be cached under
    // the key passed to draw.
    auto tile = map_tile::tile(key, {}, {areaGroup("land", {rectangle(key, 0, 0, 1, 1)})}, false);
    Drawn drawn = draw(*tile, key);
    ASSERT_EQ(drawn.opaque.size(), 1u);
    EXPECT_TRUE(m_organizer.existCache(key));
}

TEST_F(GLMapObjectOrganizerTest, LinesBeyondOneObjectsIndicesGoIntoAnotherObject) {
    const std::string key = "012";
    // Three lines of 10000 points: four vertices a point, so two lines
    // overflow one object's 16-bit indices.
    auto longLine = [&](double v) {
        // 10000 points at four vertices a point give 40000 vertices per line. Two lines together
        // would need 80000, above the 65536 that 16-bit indices can address, so each line gets its
        // own object and three lines give three objects.
        auto* record = new K7DataLn4();
        for (int i = 0; i < 10000; ++i) {
            // Points run across the tile at height v, given as fractions of the tile.
            const auto [x, y] = worldPoint(key, {i / 10000.0, v});
            record->editContents().addCoord(x, y);
        }
        return record;
    };
    auto tile = map_tile::tile(key, {}, {lineGroup("road", {longLine(0.2), longLine(0.5), longLine(0.8)})});
    Drawn drawn = draw(*tile, key);

    ASSERT_EQ(drawn.opaque.size(), 3u);
    for (const auto& object : drawn.opaque) {
        const auto& lineObject = static_cast<const GLLinePolygonObject&>(*object);
        ASSERT_FALSE(lineObject.getIndex().empty());
        const uint16_t highest =
            *std::max_element(lineObject.getIndex().begin(), lineObject.getIndex().end());
        // Every index must point at a vertex of its own object.
        EXPECT_LT(highest, lineObject.getVerticesNum());
    }
}

TEST_F(GLMapObjectOrganizerTest, TileSquareCornersFollowTheQuadKey) {
    GLCoord southWest, northWest, southEast, northEast;
    // The level-1 key "1": its corners are the south-west world point plus the quad side.
    m_organizer.createQuadPolygonFromQuadKey("1", southWest, northWest, southEast, northEast);
    const auto [x, y] = worldPoint("1", {0, 0});
    const double side = qiv::UnitConvertor::getQuadSize(1);
    EXPECT_EQ(southWest, GLCoord(x, y, 0, true));
    EXPECT_EQ(northWest, GLCoord(x, y + side, 0, true));
    EXPECT_EQ(southEast, GLCoord(x + side, y, 0, true));
    EXPECT_EQ(northEast, GLCoord(x + side, y + side, 0, true));
}

}  // namespace
