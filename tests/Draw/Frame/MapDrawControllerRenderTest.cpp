#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CoordsManager.h"
#include "DesignController.h"
#include "GLPolygonObject.h"
#include "GLTestContext.h"
#include "MapDrawController.h"
#include "MapTileFixture.h"

namespace {

using namespace map_tile;
using design_test::area;
using design_test::designSet;
using design_test::line;
using qiv::CameraPosition;
using qiv::DesignController;
using qiv::GLCoord;
using qiv::LatLng;
using qiv::MapDrawController;
using qiv::Point;
using qiv::UnitConvertor;
using RGBA = GLTestContext::RGBA;
using test_colors::nearColour;

constexpr int kLevel = 10;
const _K7D_STR_COLOR BACKGROUND{30, 60, 90, 255};
const _K7D_STR_COLOR LAND{243, 240, 232, 255};
const _K7D_STR_COLOR ROAD{200, 30, 30, 255};
const _K7D_STR_COLOR PARENT{40, 160, 40, 255};
const _K7D_STR_COLOR BOTTOM{0, 0, 255, 255};
const _K7D_STR_COLOR TOP{255, 200, 0, 255};
const _K7D_STR_COLOR GLASS{255, 255, 255, 128};

RGBA rgba(const _K7D_STR_COLOR& color) { return {color.r, color.g, color.b, color.a}; }

// A draw controller with the "test" design set and a camera looking straight
// down at a level-10 tile, as the engine's frame sets them up.
class MapDrawControllerTest : public GLTest {
protected:
    void SetUp() override { start(326, false); }
    // Sets the controller and camera up for a screen density, giving the
    // controller the surface size before or after the density.
    void start(int dpi, bool sizeFirst) {
        GLTest::SetUp();
        m_global.reset(design_test::groupOf({designSet(
            "test", BACKGROUND,
            {area("land", kLevel, LAND), line("road", kLevel, 10.0f, ROAD),
             area("bottom", kLevel, BOTTOM), area("top", kLevel, TOP),
             area("parent", kLevel - 1, PARENT), area("glass", kLevel, GLASS)},
            {})}));
        DesignController::createDesign(m_global.get(), "");
        m_controller = std::make_unique<MapDrawController>();
        if (sizeFirst) m_controller->setWindowSize(kWidth, kHeight);
        m_controller->initialize(dpi);
        if (!sizeFirst) m_controller->setWindowSize(kWidth, kHeight);
        m_controller->registrateIconTexture(m_global.get(), "test");
        m_controller->getOrganizer().setDesignName("test");
        m_coords.setWindowSize(kWidth, kHeight, 90.0f, dpi);
        m_key = UnitConvertor::LatLng2QuadKey(kLevel, LatLng(51.0, -4.0));
        lookAt(m_key, {0.5, 0.5});
    }
    void TearDown() override {
        m_controller.reset();
        DesignController::clear();
        GLTest::TearDown();
    }

    // Puts the camera over a point of a tile at the tile's level and hands
    // the frame's camera to the controller; clears the frame.
    void lookAt(const std::string& key, TilePoint point) {
        const auto [x, y] = worldPoint(key, point);
        m_coords.setPosition(CameraPosition(UnitConvertor::FourByte2LatLng(x, y),
                                            static_cast<double>(key.size()), 0.0, 0.0),
                             Point(kWidth / 2, kHeight / 2), 0.0f, 0.0f);
        GLCoord camera;
        m_coords.getCameraCoord(&camera);
        std::array<GLCoord, 4> region;
        m_coords.getVisibleRegion(&region);
        qiv::Vector3d pixel;
        m_coords.getPixel2FourByteDist(&pixel);
        m_controller->setPixelDistance(pixel.x, pixel.y);
        m_controller->setCamera(camera, region[1].x, region[1].y, 0.0, 0.0, key.size());
        m_controller->setVisibleRegion(region.data());
        m_controller->clearBuffer();
    }

    // The pixel showing a point of a tile.
    RGBA pixelAt(const std::string& key, TilePoint point) {
        const auto [x, y] = worldPoint(key, point);
        const Point screen = m_coords.LatLng2Screen(UnitConvertor::FourByte2LatLng(x, y));
        return gl().readPixel(screen.x, screen.y);
    }

    // The pixels of the view over a point of m_key with the tiles of `keys`
    // drawn, one layer per frame until every tile is built (one is built
    // per frame); `tilesFillView` as the engine hands it to finishLayer.
    std::vector<uint8_t> drawnView(const std::vector<std::string>& keys,
                                   const std::vector<std::unique_ptr<K7DataCtg>>& tiles,
                                   TilePoint point, bool tilesFillView) {
        bool complete = false;
        for (size_t attempt = 0; attempt <= keys.size() && !complete; ++attempt) {
            lookAt(m_key, point);
            complete = true;
            for (size_t i = 0; i < keys.size(); ++i) {
                complete = m_controller->draw(tiles[i].get(), keys[i], false) && complete;
            }
            m_controller->finishLayer(tilesFillView);
        }
        EXPECT_TRUE(complete);
        std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The key of the tile beside `key`, `du` and `dv` tiles away.
    static std::string neighbour(const std::string& key, int du, int dv) {
        const auto [x, y] = worldPoint(key, {du + 0.5, dv + 0.5});
        return UnitConvertor::FourByte2QuadKey(static_cast<int>(key.size()), x, y);
    }

    std::unique_ptr<K7DataCtg> m_global;
    std::unique_ptr<MapDrawController> m_controller;
    qiv::CoordsManager m_coords;
    std::string m_key;
};

TEST_F(MapDrawControllerTest, ClearsToTheDesignBackground) {
    EXPECT_TRUE(nearColour(gl().readPixel(kWidth / 2, kHeight / 2), rgba(BACKGROUND)));
    EXPECT_TRUE(nearColour(gl().readPixel(0, 0), rgba(BACKGROUND)));
}

TEST_F(MapDrawControllerTest, DrawsAnAreaAndALineInTheirDesignColours) {
    auto tile = map_tile::tile(m_key, {},
                               {areaGroup("land", {rectangle(m_key, 0, 0, 1, 1)}),
                                lineGroup("road", {coordinates(m_key, {{0, 0.4}, {1, 0.4}})})});
    lookAt(m_key, {0.9, 0.5});
    EXPECT_TRUE(m_controller->draw(tile.get(), m_key, false));
    m_controller->finishLayer();

    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.8, 0.5}), rgba(LAND)));
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.8, 0.4}), rgba(ROAD)));
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.8, 0.42}), rgba(LAND))) << "the line is a few pixels wide";
    EXPECT_TRUE(nearColour(pixelAt(m_key, {1.1, 0.5}), rgba(BACKGROUND))) << "drawn beyond the tile";
}

TEST_F(MapDrawControllerTest, ADensityGivenAfterTheSurfaceSizeScalesTheDrawing) {
    TearDown();
    start(163, true);
    auto tile = map_tile::tile(m_key, {}, {areaGroup("land", {rectangle(m_key, 0.4, 0.4, 0.6, 0.6)})});
    lookAt(m_key, {0.5, 0.5});
    m_controller->draw(tile.get(), m_key, false);
    m_controller->finishLayer();

    // At half the density the area covers half as many pixels: its edges
    // lie where the camera model puts them.
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.41, 0.5}), rgba(LAND)));
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.39, 0.5}), rgba(BACKGROUND)));
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.5, 0.61}), rgba(BACKGROUND)));
}

TEST_F(MapDrawControllerTest, AnAncestorStandsInOnlyInsideTheMissingTilesSquare) {
    // The parent covers the missing tile and its sibling to the east.
    std::string missing = m_key;
    while (neighbour(missing, 1, 0).substr(0, kLevel - 1) != missing.substr(0, kLevel - 1)) {
        missing = neighbour(missing, -1, 0);
    }
    const std::string sibling = neighbour(missing, 1, 0);
    const std::string parentKey = missing.substr(0, kLevel - 1);
    lookAt(missing, {1.0, 0.5});

    auto parent = filledTile(parentKey, "parent");
    m_controller->entry(parent.get(), parentKey);
    auto placeholder = map_tile::tile(
        missing,
        {lineGroup("QuadLine", {coordinates(missing, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})})},
        {});
    m_controller->draw(placeholder.get(), missing, false);
    m_controller->finishLayer();

    EXPECT_TRUE(nearColour(pixelAt(missing, {0.9, 0.5}), rgba(PARENT)));
    EXPECT_TRUE(nearColour(pixelAt(sibling, {0.1, 0.5}), rgba(BACKGROUND))) << "the ancestor leaked";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(MapDrawControllerTest, AMissingTileWithoutAncestorShowsItsOutline) {
    auto placeholder = map_tile::tile(
        m_key,
        {lineGroup("QuadLine", {coordinates(m_key, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})})},
        {});
    lookAt(m_key, {1.0, 0.5});
    m_controller->draw(placeholder.get(), m_key, false);
    m_controller->finishLayer();

    const RGBA edge = pixelAt(m_key, {1.0, 0.5});
    EXPECT_FALSE(nearColour(edge, rgba(BACKGROUND))) << "no outline on the tile's east edge";
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.8, 0.5}), rgba(BACKGROUND)));
}

TEST_F(MapDrawControllerTest, TheHigherZIndexCoversWhateverTheTileOrder) {
    // The west tile's "top" area reaches into the east tile, whose "bottom"
    // area fills its square.
    const std::string west = m_key;
    const std::string east = neighbour(m_key, 1, 0);
    lookAt(west, {1.0, 0.5});
    auto westTile = map_tile::tile(west, {}, {areaGroup("top", {rectangle(west, 0.5, 0.4, 1.5, 0.6)})});
    auto eastTile = filledTile(east, "bottom");

    struct Order {
        const char* name;
        K7DataCtg* first;
        std::string firstKey;
        K7DataCtg* second;
        std::string secondKey;
    };
    const Order orders[] = {{"west first", westTile.get(), west, eastTile.get(), east},
                            {"east first", eastTile.get(), east, westTile.get(), west}};
    // One tile is built per frame: build both before the frames under test.
    m_controller->draw(westTile.get(), west, false);
    lookAt(west, {1.0, 0.5});
    m_controller->draw(eastTile.get(), east, false);
    for (const Order& order : orders) {
        lookAt(west, {1.0, 0.5});
        m_controller->draw(order.first, order.firstKey, false);
        m_controller->draw(order.second, order.secondKey, false);
        m_controller->finishLayer();
        EXPECT_TRUE(nearColour(pixelAt(east, {0.25, 0.5}), rgba(TOP))) << order.name;
        EXPECT_TRUE(nearColour(pixelAt(east, {0.25, 0.8}), rgba(BOTTOM))) << order.name;
    }
}

TEST_F(MapDrawControllerTest, OverlappingTranslucentAreasOfOneDesignAreBlendedOnce) {
    auto tile = map_tile::tile(m_key, {},
                               {areaGroup("land", {rectangle(m_key, 0, 0, 1, 1)}),
                                areaGroup("glass", {rectangle(m_key, 0.2, 0.2, 0.6, 0.6),
                                                    rectangle(m_key, 0.4, 0.4, 0.8, 0.8)})});
    lookAt(m_key, {0.5, 0.5});
    m_controller->draw(tile.get(), m_key, false);
    m_controller->finishLayer();

    const RGBA once = pixelAt(m_key, {0.3, 0.3});
    EXPECT_FALSE(nearColour(once, rgba(LAND))) << "the glass is not drawn";
    EXPECT_EQ(once[3], 255) << "blending made the opaque land translucent";
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.5, 0.5}), once)) << "the overlap was blended twice";
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.7, 0.3}), rgba(LAND)));
}

TEST_F(MapDrawControllerTest, TranslucentAreasTestDepthOnlyAgainstTheirOwnFrame) {
    // The depth is cleared only before its first use in a frame: the glass
    // of the second frame must not fail against the depth of the first.
    auto tile = map_tile::tile(m_key, {},
                               {areaGroup("land", {rectangle(m_key, 0, 0, 1, 1)}),
                                areaGroup("glass", {rectangle(m_key, 0.2, 0.2, 0.6, 0.6)})});
    RGBA frames[2];
    for (RGBA& glass : frames) {
        lookAt(m_key, {0.5, 0.5});
        m_controller->draw(tile.get(), m_key, false);
        m_controller->finishLayer();
        glass = pixelAt(m_key, {0.4, 0.4});
    }
    EXPECT_FALSE(nearColour(frames[0], rgba(LAND))) << "the glass is not drawn";
    EXPECT_TRUE(nearColour(frames[1], frames[0])) << "the second frame's glass is missing";
}

TEST_F(MapDrawControllerTest, ClearingTheViewToTheTilesGroundDrawsTheSamePicture) {
    // Every visible tile: most filled with land, one with a smaller area
    // and a road into its neighbour, one filled with another colour.
    lookAt(m_key, {1.0, 1.0});
    std::vector<std::string> keys;
    m_coords.getQuadList(&keys);
    ASSERT_GE(keys.size(), 3u);
    ASSERT_NE(std::find(keys.begin(), keys.end(), m_key), keys.end());
    std::vector<std::unique_ptr<K7DataCtg>> tiles;
    bool topFilled = false;
    for (const std::string& key : keys) {
        if (key == m_key) {
            tiles.push_back(map_tile::tile(key, {},
                                           {areaGroup("bottom", {rectangle(key, 0.2, 0.2, 0.8, 0.8)}),
                                            lineGroup("road", {coordinates(key, {{0.5, 0.5}, {1.5, 0.5}})})}));
        } else {
            tiles.push_back(filledTile(key, topFilled ? "land" : "top"));
            topFilled = true;
        }
    }
    const std::vector<uint8_t> painted = drawnView(keys, tiles, {1.0, 1.0}, false);
    EXPECT_TRUE(drawnView(keys, tiles, {1.0, 1.0}, true) == painted);
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.9, 0.9}), rgba(BACKGROUND))) << "the land covers the bare tile";
}

TEST_F(MapDrawControllerTest, ALayerDrawnEarlyForWantOfStencilValuesIsNotClearedAway) {
    const std::string east = neighbour(m_key, 1, 0);
    auto west = filledTile(m_key, "land");
    auto eastTile = filledTile(east, "land");
    auto empty = map_tile::tile(east, {}, {});
    // One tile is built per frame: build both before the frame under test.
    for (int frame = 0; frame < 2; ++frame) {
        lookAt(m_key, {1.0, 0.5});
        m_controller->draw(west.get(), m_key, false);
        m_controller->draw(eastTile.get(), east, false);
        m_controller->finishLayer();
    }
    lookAt(m_key, {1.0, 0.5});
    m_controller->draw(west.get(), m_key, false);
    // More clipped draws than the stencil has values: the west tile is
    // drawn before the layer ends.
    for (int mask = 0; mask < 256; ++mask) m_controller->drawClipped(empty.get(), east, {east});
    m_controller->draw(eastTile.get(), east, false);
    m_controller->finishLayer(true);

    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.8, 0.5}), rgba(LAND)));
    EXPECT_TRUE(nearColour(pixelAt(east, {0.2, 0.5}), rgba(LAND)));
}

TEST_F(MapDrawControllerTest, ACoastTilesSeaStaysWhereTheViewShowsIt) {
    // The view shows the tile's corner (u and v from about 0.66 to 1): land
    // over all of it hides the tile's sea, land short of it leaves the sea
    // showing beyond the land.
    struct Coast {
        const char* what;
        double landEnd;
        RGBA corner;
    };
    const Coast coasts[] = {{"land over what the view shows", 1.0, rgba(LAND)},
                            {"sea in the view", 0.8, rgba(BACKGROUND)}};
    lookAt(m_key, {1.0, 1.0});
    std::vector<std::string> keys;
    m_coords.getQuadList(&keys);
    for (const Coast& coast : coasts) {
        SCOPED_TRACE(coast.what);
        std::vector<std::unique_ptr<K7DataCtg>> tiles;
        for (const std::string& key : keys) {
            tiles.push_back(key != m_key ? filledTile(key, "land")
                                         : map_tile::tile(key, {}, {areaGroup("land", {rectangle(
                                               key, 0.3, 0.3, 1.0, coast.landEnd)})}));
        }
        const std::vector<uint8_t> painted = drawnView(keys, tiles, {1.0, 1.0}, false);
        EXPECT_TRUE(drawnView(keys, tiles, {1.0, 1.0}, true) == painted);
        EXPECT_TRUE(nearColour(pixelAt(m_key, {0.95, 0.95}), coast.corner));
        EXPECT_TRUE(nearColour(pixelAt(m_key, {0.7, 0.7}), rgba(LAND)));
        m_controller->getOrganizer().clearMapCache();
    }
}

TEST_F(MapDrawControllerTest, AnApplicationPolygonLeavesItsHoleOpen) {
    auto toWorld = [&](std::initializer_list<TilePoint> points) {
        std::vector<double> flat;
        for (const TilePoint& point : points) {
            const auto [x, y] = worldPoint(m_key, point);
            flat.push_back(x);
            flat.push_back(y);
        }
        return flat;
    };
    auto polygon = std::make_shared<qiv::GLPolygonObject>();
    const float fill[4] = {255, 0, 0, 255};
    const float noStroke[4] = {0, 0, 0, 0};
    ASSERT_TRUE(polygon->initialize("p", 1.0f, toWorld({{0.1, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.9, 0.1}}),
                                    {toWorld({{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}})}, fill,
                                    noStroke, 0.0f, true));
    EXPECT_TRUE(m_controller->drawUserPolygon(polygon));

    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.2, 0.2}), RGBA{255, 0, 0, 255}));
    EXPECT_TRUE(nearColour(pixelAt(m_key, {0.5, 0.5}), rgba(BACKGROUND))) << "the hole was filled";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

}  // namespace
