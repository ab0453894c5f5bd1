/*
 * Tests the camera model that turns a CameraPosition and a window into an eye point above the
 * world plane, a pixel size, the four ground corners the screen sees and the sorted quad keys
 * under them. The fixture sets a 640x480 window at density 326 before each test. Until setPosition
 * has run once, the queries return empty or neutral values. The tests trace how zoom becomes
 * height, how tilt and bearing reshape the visible region, and how screen points convert to LatLng
 * and back. They also cover how the world edge, a movable area and box fitting move the target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CoordsManager.h"
#include "UnitConvertor.h"

using qiv::BoundingBox;
using qiv::CameraPosition;
using qiv::CoordsManager;
using qiv::GLCoord;
using qiv::LatLng;
using qiv::Point;
using qiv::UnitConvertor;
using qiv::Vector3d;

namespace {
const LatLng kTokyo(35.681236, 139.767125);
// Largest world x coordinate; a view centred at longitude 180 is expected to end exactly here.
const double kMaxWorld = 4294967295.0;

class CoordsManagerTest : public ::testing::Test {
protected:
    // Tests that need another window call setWindowSize again before placing the camera.
    void SetUp() override { m_coords.setWindowSize(kWidth, kHeight, 90.0f, 326.0); }

    // Uses the screen centre as the anchor, so the target stays at the centre; dx and dy are a
    // drag in screen pixels.
    void place(const LatLng& target, double zoom, double tilt = 0, double bearing = 0, float dx = 0,
               float dy = 0) {
        m_coords.setPosition(CameraPosition(target, zoom, tilt, bearing), centre(), dx, dy);
    }
    Point centre() const { return Point(kWidth / 2, kHeight / 2); }
    GLCoord camera() const {
        GLCoord coord;
        m_coords.getCameraCoord(&coord);
        return coord;
    }
    std::array<GLCoord, 4> region() const {
        std::array<GLCoord, 4> corners;
        m_coords.getVisibleRegion(&corners);
        return corners;
    }
    // Only x is returned because the pixel size comes out equal on both axes, as the Screen2World
    // test shows.
    double pixelSize() const {
        Vector3d size;
        m_coords.getPixel2FourByteDist(&size);
        return size.x;
    }
    static void expectNear(const LatLng& a, const LatLng& b, double tolerance) {
        EXPECT_NEAR(a.latitude, b.latitude, tolerance);
        EXPECT_NEAR(a.longitude, b.longitude, tolerance);
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    CoordsManager m_coords;
};
}  // namespace

TEST_F(CoordsManagerTest, NothingIsPlacedBeforeTheFirstMove) {
    // Before any setPosition the pixel size is zero and the camera is flagged invalid. getQuadList
    // replaces the caller's vector with an empty one rather than appending to it.
    EXPECT_EQ(pixelSize(), 0.0);
    EXPECT_FALSE(camera().valid);
    std::vector<std::string> keys{"stale"};
    m_coords.getQuadList(&keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(CoordsManagerTest, ScreenConversionsBeforeTheFirstMoveAreDefined) {
    // With no camera placed, the conversions return a default LatLng, the screen centre and a zero
    // offset.
    const LatLng ground = m_coords.screen2LatLng(Point(10, 20));
    EXPECT_EQ(LatLng(), ground);
    EXPECT_EQ(Point(kWidth / 2, kHeight / 2), m_coords.LatLng2Screen(kTokyo));
    const auto offset = m_coords.calcPointDist(Point(0, 0));
    EXPECT_EQ(0.0, offset.x);
    EXPECT_EQ(0.0, offset.y);
}

// The renderer draws no steeper than 60 degrees; the camera lists tiles for
// what is drawn.
TEST_F(CoordsManagerTest, TiltIsKeptBetweenFlatAndSixtyDegrees) {
    // 75 is clamped to 60, -10 is clamped to 0, and 42 passes unchanged.
    for (const auto& [asked, kept] : {std::pair{75.0, 60.0}, {-10.0, 0.0}, {42.0, 42.0}}) {
        place(kTokyo, 15, asked, 0);
        EXPECT_EQ(kept, m_coords.getCameraPosition().tilt) << asked;
    }
}

TEST_F(CoordsManagerTest, CameraInputThatIsNotFiniteIsRefusedAndTheCameraStays) {
    // The accepted position and its tile list are the baseline that each refused input must leave
    // untouched.
    place(kTokyo, 15.5, 30, 45);
    const CameraPosition before = m_coords.getCameraPosition();
    std::vector<std::string> keysBefore;
    m_coords.getQuadList(&keysBefore);
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        CameraPosition position;
        float dx;
        float dy;
    } cases[] = {
        {"latitude NaN", CameraPosition(LatLng(nan, 139.0), 15, 0, 0), 0, 0},
        {"longitude infinite", CameraPosition(LatLng(35.0, inf), 15, 0, 0), 0, 0},
        {"zoom NaN", CameraPosition(kTokyo, nan, 0, 0), 0, 0},
        {"zoom infinite", CameraPosition(kTokyo, -inf, 0, 0), 0, 0},
        {"tilt NaN", CameraPosition(kTokyo, 15, nan, 0), 0, 0},
        {"bearing infinite", CameraPosition(kTokyo, 15, 0, inf), 0, 0},
        {"drag NaN", CameraPosition(kTokyo, 15, 0, 0), static_cast<float>(nan), 0},
        {"drag infinite", CameraPosition(kTokyo, 15, 0, 0), 0, static_cast<float>(inf)},
    };
    // Each case has exactly one non-finite component, and setPosition must drop the whole move, so
    // neither the position nor the tile list changes.
    for (const auto& c : cases) {
        m_coords.setPosition(c.position, centre(), c.dx, c.dy);
        EXPECT_EQ(before, m_coords.getCameraPosition()) << c.name;
        std::vector<std::string> keys;
        m_coords.getQuadList(&keys);
        EXPECT_EQ(keysBefore, keys) << c.name;
    }
    // Both box overloads refuse a box with a non-finite corner in the same way.
    m_coords.setPosition(BoundingBox(LatLng(nan, 0), LatLng(1, 1)), 10);
    m_coords.setPosition(BoundingBox(LatLng(0, 0), LatLng(1, inf)), kWidth, kHeight);
    EXPECT_EQ(before, m_coords.getCameraPosition()) << "box fits";

    // An area with a NaN corner is not stored, so the later move is not flagged as outside.
    m_coords.setMovableArea(LatLng(nan, 0), LatLng(40, 140));
    place(kTokyo, 15.5, 30, 45);
    EXPECT_FALSE(m_coords.isOutOfArea()) << "the refused area sets no limit";
}

TEST_F(CoordsManagerTest, PlacesTheCameraAboveItsTarget) {
    // Heights halve per whole level (131072 at 15, 2048 at 21), so levels 15 and 16 have heights
    // 131072 and 65536. Zoom 15.5 takes their linear midpoint, 98304. At density 326 the pixel
    // size is twice the height over 1500.
    place(kTokyo, 15.5);
    double x = 0;
    double y = 0;
    UnitConvertor::Latlng2FourByte(kTokyo, &x, &y);
    EXPECT_EQ(camera(), GLCoord(x, y, 98304.0, true));
    EXPECT_NEAR(pixelSize(), 2 * 98304.0 / 1500, 1e-9);
    const CameraPosition position = m_coords.getCameraPosition();
    EXPECT_EQ(position.zoom, 15.5);
    expectNear(position.target, kTokyo, 1e-7);
    expectNear(m_coords.screen2LatLng(centre()), kTokyo, 1e-7);

    // Zoom 30 is clamped to the deepest level, 21, whose height is 2048.
    place(kTokyo, 30.0);
    EXPECT_EQ(m_coords.getCameraPosition().zoom, 21.0);
    EXPECT_EQ(camera().z, 2048.0);
}

TEST_F(CoordsManagerTest, AMissingDensityCountsAsTheReferenceDensity) {
    // Density 0 gives the same pixel size as the fixture's 326. Density 652, twice 326, halves the
    // pixel size.
    m_coords.setWindowSize(kWidth, kHeight, 90.0f, 0.0);
    place(kTokyo, 15);
    EXPECT_NEAR(pixelSize(), 2 * 131072.0 / 1500, 1e-9);
    // A zero density must still leave the region finite.
    EXPECT_TRUE(std::isfinite(region()[0].x));
    m_coords.setWindowSize(kWidth, kHeight, 90.0f, 652.0);
    place(kTokyo, 15);
    EXPECT_NEAR(pixelSize(), 131072.0 / 1500, 1e-9);
}

TEST_F(CoordsManagerTest, FlatRegionIsTheScreenRectangleAndItsTiles) {
    place(kTokyo, 15);
    const GLCoord cam = camera();
    // Half the screen in world units; flat views use the same pixel size on both axes.
    const double halfW = pixelSize() * kWidth / 2;
    const double halfH = pixelSize() * kHeight / 2;
    const std::array<GLCoord, 4> corners = region();
    EXPECT_NEAR(corners[0].x, cam.x - halfW, 1e-6);  // far-left
    EXPECT_NEAR(corners[0].y, cam.y + halfH, 1e-6);
    EXPECT_NEAR(corners[1].x, cam.x - halfW, 1e-6);  // near-left
    EXPECT_NEAR(corners[1].y, cam.y - halfH, 1e-6);
    EXPECT_NEAR(corners[2].x, cam.x + halfW, 1e-6);  // near-right
    EXPECT_NEAR(corners[3].y, cam.y + halfH, 1e-6);  // far-right
    for (const GLCoord& c : corners) EXPECT_TRUE(c.valid && c.z == 0.0);

    std::vector<std::string> expected;
    const double side = UnitConvertor::getQuadSize(15);
    // Every tile the rectangle spans, found by truncating each edge by the tile side; the key of
    // each tile's centre is its quad key. The list is sorted because getQuadList returns its keys
    // sorted.
    for (int tx = int((cam.x - halfW) / side); tx <= int((cam.x + halfW) / side); ++tx) {
        for (int ty = int((cam.y - halfH) / side); ty <= int((cam.y + halfH) / side); ++ty) {
            expected.push_back(
                UnitConvertor::FourByte2QuadKey(15, (tx + 0.5) * side, (ty + 0.5) * side));
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> keys;
    m_coords.getQuadList(&keys);
    EXPECT_EQ(keys, expected);
}

TEST_F(CoordsManagerTest, TiltWidensTheFarEdgeAndBearingTurnsTheRegion) {
    // At 40 degrees the far edge is wider than the near edge and lies farther from the foot point
    // than the near edge does.
    place(kTokyo, 15, 40, 0);
    std::array<GLCoord, 4> corners = region();
    const double farWidth = corners[3].x - corners[0].x;
    const double nearWidth = corners[2].x - corners[1].x;
    EXPECT_GT(farWidth, nearWidth);
    EXPECT_GT(corners[0].y - camera().y, camera().y - corners[1].y);

    place(kTokyo, 15, 40, 90);
    const std::array<GLCoord, 4> turned = region();
    const GLCoord cam = camera();
    // Turned by 90 degrees about the camera: (dx, dy) becomes (-dy, dx).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(turned[i].x - cam.x, -(corners[i].y - cam.y), 1e-3) << i;
        EXPECT_NEAR(turned[i].y - cam.y, corners[i].x - cam.x, 1e-3) << i;
    }
}

TEST_F(CoordsManagerTest, ScreenToLatLngAndBackUnderTiltAndBearing) {
    // Every sampled pixel, border rows and columns included, must come back within one pixel after
    // a trip through LatLng, since Point holds whole pixels.
    place(kTokyo, 16.3, 45, 30);
    for (int x = 0; x <= kWidth; x += 80) {
        for (int y = 0; y <= kHeight; y += 60) {
            const Point p(x, y);
            const Point back = m_coords.LatLng2Screen(m_coords.screen2LatLng(p));
            EXPECT_LE(std::abs(back.x - x), 1) << p.toString() << " -> " << back.toString();
            EXPECT_LE(std::abs(back.y - y), 1) << p.toString() << " -> " << back.toString();
        }
    }
}

TEST_F(CoordsManagerTest, TheGroundUnderTheAnchorStaysPutAcrossZoomTiltAndBearing) {
    place(kTokyo, 15);
    // (100, 400) is off the centre, so keeping it fixed makes setPosition shift the target
    // whenever zoom or bearing changes.
    const Point anchor(100, 400);
    LatLng before = m_coords.screen2LatLng(anchor);
    const CameraPosition changes[] = {CameraPosition(kTokyo, 16.5, 0, 0),
                                      CameraPosition(kTokyo, 16.5, 0, 35),
                                      CameraPosition(kTokyo, 14.2, 0, -20)};
    for (const CameraPosition& change : changes) {
        // Each step keeps the target the previous step left.
        CameraPosition next = change;
        next.target = m_coords.getCameraPosition().target;
        m_coords.setPosition(next, anchor, 0, 0);
        // Compared with the previous step, so each move on its own must keep the anchor within
        // 1e-6 degrees.
        expectNear(m_coords.screen2LatLng(anchor), before, 1e-6);
        before = m_coords.screen2LatLng(anchor);
    }
}

TEST_F(CoordsManagerTest, ADragBringsTheDraggedPointToTheCentre) {
    place(kTokyo, 15, 0, 30);
    // With the screen y axis pointing down, a drag of (50, -20) pixels brings the ground at (370,
    // 220) under the centre while the 30 degree bearing is in effect.
    const LatLng dragged = m_coords.screen2LatLng(Point(kWidth / 2 + 50, kHeight / 2 - 20));
    place(m_coords.getCameraPosition().target, 15, 0, 30, 50, -20);
    expectNear(m_coords.getCameraPosition().target, dragged, 1e-6);
}

TEST_F(CoordsManagerTest, TheMovableAreaPullsTheTargetBack) {
    // Without an area, any target counts as inside.
    place(LatLng(35.5, 141.0), 12);
    EXPECT_FALSE(m_coords.isOutOfArea()) << "no area set";

    m_coords.setMovableArea(LatLng(35.0, 139.0), LatLng(36.0, 140.0));
    // Longitude 141 lies east of the 140 border, so the target is moved back to 140 and keeps its
    // latitude. isOutOfArea reports true after such a pull-back.
    place(LatLng(35.5, 141.0), 12);
    EXPECT_TRUE(m_coords.isOutOfArea());
    EXPECT_NEAR(m_coords.getCameraPosition().target.longitude, 140.0, 1e-6);
    EXPECT_NEAR(m_coords.getCameraPosition().target.latitude, 35.5, 1e-6);

    place(LatLng(35.5, 139.5), 12);
    EXPECT_FALSE(m_coords.isOutOfArea());

    // A drag past the border is pulled back too.
    place(LatLng(35.5, 139.99), 12, 0, 0, 5000, 0);
    // A drag of 5000 pixels east from 139.99 crosses the border, and the target is again held at
    // or inside 140.
    EXPECT_TRUE(m_coords.isOutOfArea());
    EXPECT_LE(m_coords.getCameraPosition().target.longitude, 140.0 + 1e-6);

    // Two equal corners remove the limit.
    m_coords.setMovableArea(LatLng(), LatLng());
    place(LatLng(35.5, 141.0), 12);
    EXPECT_FALSE(m_coords.isOutOfArea()) << "equal corners lift the limit";
}

TEST_F(CoordsManagerTest, TheViewStaysInsideTheWorldAndItsRegionFollowsTheCamera) {
    // Longitude 180 maps to the world's east edge. The camera is moved west by half the screen
    // width in world units so the right screen edge ends at kMaxWorld, and the target follows the
    // moved camera.
    place(LatLng(0, 180), 10);
    const double halfW = pixelSize() * kWidth / 2;
    EXPECT_NEAR(camera().x, kMaxWorld - halfW, 1e-6) << "pulled west by half a screen";
    EXPECT_NEAR(m_coords.getCameraPosition().target.longitude,
                UnitConvertor::FourByte2LatLng(kMaxWorld - halfW, 0).longitude, 1e-9);
    // The region describes the camera that the frame will draw from.
    const std::array<GLCoord, 4> corners = region();
    EXPECT_NEAR(corners[1].x, camera().x - halfW, 1e-6);
    EXPECT_NEAR(corners[2].x, kMaxWorld, 1e-6);
    std::vector<std::string> keys;
    m_coords.getQuadList(&keys);
    // The tile just east of the left edge, in the camera's row, must be listed; this ties the keys
    // to the pulled-back camera rather than the requested one.
    EXPECT_NE(std::find(keys.begin(), keys.end(),
                        UnitConvertor::FourByte2QuadKey(10, corners[1].x + 1, camera().y)),
              keys.end());

    // Near the world's south-west corner, the camera is pulled to half a screen from both edges.
    place(LatLng(-89.0, -180.0), 10);
    EXPECT_NEAR(camera().x, halfW, 1e-6);
    EXPECT_NEAR(camera().y, pixelSize() * kHeight / 2, 1e-6);
}

TEST_F(CoordsManagerTest, ZoomScalingAndLevelMappings) {
    // The scale adds its base-2 logarithm to the level, so 2 adds one and 0.5 removes one. A scale
    // of 0 leaves the level unchanged, and any result above 21 is clamped to 21.
    EXPECT_FLOAT_EQ(m_coords.calcZoomLevel(15.5, 2.0f), 16.5f);
    EXPECT_FLOAT_EQ(m_coords.calcZoomLevel(15.5, 0.5f), 14.5f);
    EXPECT_FLOAT_EQ(m_coords.calcZoomLevel(15.5, 0.0f), 15.5f);
    EXPECT_FLOAT_EQ(m_coords.calcZoomLevel(25.0, 0.0f), 21.0f);
    EXPECT_FLOAT_EQ(m_coords.calcZoomLevel(21.0, 4.0f), 21.0f);
    // Level 2 is 2048 doubled 19 times, and height 2048 maps back to level 21.
    EXPECT_DOUBLE_EQ(m_coords.level2Zoom(2), 1073741824.0);
    EXPECT_DOUBLE_EQ(m_coords.zoom2Level(2048.0), 21.0);
    // Only the return value 0 is checked when level 10 is given level 9's begin value.
    EXPECT_EQ(m_coords.setZoomLevelBeginValue(10, m_coords.getZoomLevelBeginValue(9)), 0);
}

TEST_F(CoordsManagerTest, FitsABoxWithPadding) {
    const BoundingBox box(LatLng(35.60, 139.60), LatLng(35.80, 139.95));
    const int padding = 20;
    // The start has a tilt and a bearing so the test can show that fitting a box resets both to 0.
    place(LatLng(0, 0), 3, 30, 70);
    m_coords.setPosition(box, padding);
    const CameraPosition fitted = m_coords.getCameraPosition();
    EXPECT_EQ(fitted.tilt, 0.0);
    EXPECT_EQ(fitted.bearing, 0.0);
    const Point sw = m_coords.LatLng2Screen(box.southWest);
    const Point ne = m_coords.LatLng2Screen(box.northEast);
    // The box corners must land inside the padded screen, with one pixel of slack for rounding;
    // south-west is lower left, so its y is the larger one.
    EXPECT_GE(sw.x, padding - 1);
    EXPECT_LE(sw.y, kHeight - padding + 1);
    EXPECT_LE(ne.x, kWidth - padding + 1);
    EXPECT_GE(ne.y, padding - 1);
    // The highest level that fits: one side is tight.
    const double tightness = std::max(double(ne.x - sw.x) / (kWidth - 2 * padding),
                                      double(sw.y - ne.y) / (kHeight - 2 * padding));
    EXPECT_GT(tightness, 0.99);
    EXPECT_GT(fitted.zoom, 9.0);
    EXPECT_LT(fitted.zoom, 13.0);
}

TEST_F(CoordsManagerTest, FitsABoxIntoARectangle) {
    const BoundingBox box(LatLng(35.60, 139.60), LatLng(35.80, 139.95));
    // This overload fits the box into a 200 by 100 pixel rectangle instead of the window minus
    // padding.
    m_coords.setPosition(box, 200, 100);
    const Point sw = m_coords.LatLng2Screen(box.southWest);
    const Point ne = m_coords.LatLng2Screen(box.northEast);
    EXPECT_LE(ne.x - sw.x, 201);
    EXPECT_LE(sw.y - ne.y, 101);
    EXPECT_GT(std::max((ne.x - sw.x) / 200.0, (sw.y - ne.y) / 100.0), 0.99);
}

TEST_F(CoordsManagerTest, ABoxLargerThanTheWorldViewEndsAtTheLowestLevel) {
    // A box covering nearly the whole world fits at no level, so the zoom stops at 2.
    m_coords.setPosition(BoundingBox(LatLng(-80, -179), LatLng(80, 179)), 10);
    EXPECT_EQ(m_coords.getCameraPosition().zoom, 2.0);
}

TEST_F(CoordsManagerTest, ViewsReachingPastTheHorizonStayInFrontOfTheCamera) {
    // A tall surface at a low density sees past the horizon when tilted.
    m_coords.setWindowSize(900, 1400, 90.0f, 160.0);
    for (double tilt : {30.0, 60.0}) {
        // (450, 700) is the centre of the 900x1400 surface.
        m_coords.setPosition(CameraPosition(kTokyo, 16, tilt, 0), Point(450, 700), 0, 0);
        const std::array<GLCoord, 4> corners = region();
        const GLCoord cam = camera();
        SCOPED_TRACE(tilt);
        EXPECT_GT(corners[0].y, cam.y) << "far edge ahead of the camera";
        EXPECT_GT(corners[3].y, cam.y);
        EXPECT_LT(corners[1].y, cam.y) << "near edge behind the foot point";
        EXPECT_GT(corners[3].x - corners[0].x, corners[2].x - corners[1].x);
        for (const GLCoord& c : corners) EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        // Moving up the screen moves north on the ground, up to the top row.
        double previous = -1.0;
        // Steps from the bottom row to the top, and latitude must rise strictly each time;
        // previous starts at -1 so that the first sample, near Tokyo, passes.
        for (int y = 1400; y >= 0; y -= 100) {
            const double latitude = m_coords.screen2LatLng(Point(450, y)).latitude;
            EXPECT_GT(latitude, previous) << y;
            previous = latitude;
        }
    }
}

TEST_F(CoordsManagerTest, TheGroundFillsTheViewUntilTheViewReachesPastTheHorizonOrTheWorldsEdge) {
    struct View {
        const char* what;
        int width;
        int height;
        LatLng target;
        double zoom;
        double tilt;
        bool fills;
    };
    // Flat and mildly tilted views see only ground. The tall surface at 60 degrees sees sky past
    // the horizon, and a 45 degree tilt at level 4 near latitude 84.5 looks past the world's north
    // edge.
    const View views[] = {
        {"flat", kWidth, kHeight, kTokyo, 16, 0, true},
        {"tilted 30", kWidth, kHeight, kTokyo, 16, 30, true},
        {"a tall surface tilted 60 sees the sky", 900, 1400, kTokyo, 16, 60, false},
        {"tilted towards the world's north edge", kWidth, kHeight, LatLng(84.5, 0.0), 4, 45, false},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.what);
        m_coords.setWindowSize(view.width, view.height, 90.0f, 160.0);
        m_coords.setPosition(CameraPosition(view.target, view.zoom, view.tilt, 0), Point(view.width / 2, view.height / 2),
                             0, 0);
        EXPECT_EQ(m_coords.groundFillsView(), view.fills);
    }
}
