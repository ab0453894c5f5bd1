// The application's objects drawn by the engine's frame over a map of plain
// land from the real service: colours where the camera puts them, holes,
// z-order, changes on the next frame and taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestColors.h"
#include "UserObjectMapTest.h"

namespace {

using qiv::LatLng;
using qiv::UserDataController;
using test_colors::describe;
using test_colors::kBlue;
using test_colors::kGreen;
using test_colors::kRed;
using test_colors::kYellow;
using Color = UserDataController::Color;
using Ids = std::vector<std::string>;
using UserObjectRenderTest = UserObjectMapTest;

// Colours handed to the store, so each is opaque except kClear, whose zero alpha makes it add
// nothing visible wherever a second colour must be passed; the kRed, kGreen, kBlue and kYellow of
// test_colors are what the framebuffer is expected to read back.
const Color kRedColor{255, 0, 0, 255};
const Color kGreenColor{0, 255, 0, 255};
const Color kBlueColor{0, 0, 255, 255};
const Color kClear{0, 0, 0, 0};

}  // namespace

// Every object is placed at pixel offsets from the view centre and turned into flat world
// coordinates, and each probe reads the same offsets back. A pass therefore checks both the colour
// and the projection round trip. The line runs along y = -150 from x = -200 to 200, so it is
// probed at (0, -150). The polygon's ring has half-side 60 around (-100, 50) and its hole has
// half-side 20, so (-150, 50) is 50 px from the centre, inside the ring but outside the hole.
TEST_F(UserObjectRenderTest, EachKindDrawsItsColourWhereTheCameraPutsIt) {
    ASSERT_TRUE(objects().addPolyline("line", kRedColor, worldOf({offset(-200, -150), offset(200, -150)}), 8, 1, true));
    ASSERT_TRUE(objects().addPolygon("polygon", squareAround(-100, 50, 60), {squareAround(-100, 50, 20)},
                                     kGreenColor, 0, kClear, 1, true));
    // The circle's centre is the first and second value of the same converted point, so the probe
    // at offset (100, 50) lands on that centre.
    ASSERT_TRUE(objects().addCircle("circle", {worldOf({offset(100, 50)})[0], worldOf({offset(100, 50)})[1]}, 30,
                                    kBlueColor, kClear, 0, 1, true));
    UserDataController::GroundOverlay overlay;
    // The two corners span 80 by 60 pixels, from (-40, 140) to (40, 200), so the probe at (0, 170)
    // lies in the middle of the overlay.
    const std::vector<double> corners = worldOf({offset(-40, 200), offset(40, 140)});
    overlay.bounds = {corners[0], corners[1], corners[2], corners[3]};
    overlay.width = 3;
    overlay.height = 5;
    // 3 × 5 = 15 opaque yellow pixels of four bytes each give 60 bytes, the width × height × 4
    // that the store requires.
    for (int pixel = 0; pixel < overlay.width * overlay.height; ++pixel) {
        overlay.pixels.insert(overlay.pixels.end(), {255, 255, 0, 255});
    }
    ASSERT_TRUE(objects().addGroundOverlay("overlay", overlay, 1, true));
    engine().drawMap();

    const struct {
        LatLng point;
        GLTestContext::RGBA colour;
        const char* what;
    } cases[] = {
        {offset(0, -150), kRed, "polyline"},
        {offset(-150, 50), kGreen, "polygon"},
        {offset(-100, 50), dayLand(), "the polygon's hole stays open"},
        {offset(100, 50), kBlue, "circle"},
        {offset(0, 170), kYellow, "ground overlay"},
        {offset(200, -50), dayLand(), "beside them the map"},
    };
    // The colour is read a second time only so that the failure message can show what was drawn.
    for (const auto& c : cases) {
        EXPECT_EQ(colourAt(c.point), c.colour) << c.what << ": " << describe(colourAt(c.point));
    }
}

// Both squares cover the same area at half alpha, so whichever is drawn last dominates the blended
// pixel. "a" is added first but has z-index 2, so red on top proves that z-index beats insertion
// order. Lowering it to 1 makes the two equal, and blue then dominates because "b" was added
// later.
TEST_F(UserObjectRenderTest, ZIndexOrdersTransparentObjectsAndEqualOnesKeepTheirOrder) {
    const Color halfRed{255, 0, 0, 128};
    const Color halfBlue{0, 0, 255, 128};
    // "a" (red) is collected before "b" (blue); the higher z-index ends on top.
    ASSERT_TRUE(objects().addPolygon("a", squareAround(0, 0, 50), {}, halfRed, 0, kClear, 2, true));
    ASSERT_TRUE(objects().addPolygon("b", squareAround(0, 0, 50), {}, halfBlue, 0, kClear, 1, true));
    const GLTestContext::RGBA redOnTop = drawnAt(kCentre);
    EXPECT_GT(redOnTop[0], redOnTop[2]) << describe(redOnTop);

    objects().setUserZIndex("a", 1);
    const GLTestContext::RGBA sameZ = drawnAt(kCentre);
    EXPECT_GT(sameZ[2], sameZ[0]) << "equal z-indices: the later one is drawn over " << describe(sameZ);
}

// Each step draws one frame and reads the centre. Re-adding "p" swaps the object rather than
// adding a second one. Before the removal "p" is made visible again, so the land that follows can
// only come from the removal itself.
TEST_F(UserObjectRenderTest, ChangesAndRemovalsShowOnTheNextFrame) {
    ASSERT_TRUE(objects().addPolygon("p", squareAround(0, 0, 40), {}, kRedColor, 0, kClear, 1, true));
    EXPECT_EQ(drawnAt(kCentre), kRed);
    objects().setUserPolyColor("p", kBlueColor);
    EXPECT_EQ(drawnAt(kCentre), kBlue);
    ASSERT_TRUE(objects().addPolygon("p", squareAround(0, 0, 40), {}, kGreenColor, 0, kClear, 1, true));
    EXPECT_EQ(drawnAt(kCentre), kGreen) << "replaced under the same id";
    objects().setUserVisible("p", false);
    EXPECT_EQ(drawnAt(kCentre), dayLand());
    objects().setUserVisible("p", true);
    objects().removePolygon("p");
    EXPECT_EQ(drawnAt(kCentre), dayLand());
}

// The polygon has z-index 5 and the label only 1, yet the icon still covers the centre. The icon
// is a 16 × 16 block around the anchor, so the point (30, 30) lies beyond it but inside the
// polygon's half-side of 60. The tap look-up at the anchor names the polygon first and then the
// label.
TEST_F(UserObjectRenderTest, ALabelIconStandsOverTheObjectsBelowIt) {
    ASSERT_TRUE(objects().addPolygon("p", squareAround(0, 0, 60), {}, kRedColor, 0, kClear, 5, true));
    UserDataController::Label label;
    label.position = {worldOf({kCentre})[0], worldOf({kCentre})[1]};
    UserDataController::Icon icon{16, 16, {}};
    for (int pixel = 0; pixel < 16 * 16; ++pixel) icon.pixels.insert(icon.pixels.end(), {255, 255, 0, 255});
    label.icons = {icon};
    ASSERT_TRUE(objects().addLabel("label", label, 1, true));
    EXPECT_EQ(drawnAt(kCentre), kYellow) << describe(colourAt(kCentre));
    EXPECT_EQ(colourAt(offset(30, 30)), kRed) << "the polygon around the icon";
    EXPECT_EQ(objects().getUserObjectID(worldOf({kCentre})[0], worldOf({kCentre})[1], 1), (Ids{"p", "label"}));
}

// "area" is hidden and has z-index 0, yet a tap still finds it. The line is 8 px wide along y = 0:
// a point 4 px off counts as on it, while 10 px off does not. At x = 80 the point is beyond the
// square's half-side of 50, so only the line is found there.
TEST_F(UserObjectRenderTest, ATapFindsEveryObjectUnderItAndNoneBeside) {
    ASSERT_TRUE(objects().addPolyline("line", kRedColor, worldOf({offset(-100, 0), offset(100, 0)}), 8, 1, true));
    ASSERT_TRUE(objects().addPolygon("area", squareAround(0, 0, 50), {}, kGreenColor, 0, kClear, 0, false));
    engine().drawMap();
    EXPECT_EQ(engine().getUserObjectID(offset(0, 3), 5), (Ids{"line", "area"})) << "hidden ones too";
    EXPECT_EQ(engine().getUserObjectID(offset(80, 4), 5), Ids{"line"});
    EXPECT_TRUE(engine().getUserObjectID(offset(80, 10), 5).empty()) << "beside the line";
    EXPECT_TRUE(engine().getUserObjectID(offset(0, 100), 5).empty());
}

// The sampling looks at 21 columns, 3 px apart from -30 to 30, on the anchor's row and 8 px above
// it. More than 3 blue columns show the plate, whichever way the text is placed over it. The point
// 150 px to the right shows that the plate stays local.
TEST_F(UserObjectRenderTest, ALabelTextStandsOnItsPlate) {
    UserDataController::TextStyle style;
    style.text = "Ciudad Vieja";
    style.language = "jpn";
    style.size = 40;
    style.color = {255, 255, 255, 255};
    style.padding = {10, 10};
    style.backgroundColor = kBlueColor;
    UserDataController::Label label;
    label.position = {worldOf({kCentre})[0], worldOf({kCentre})[1]};
    label.texts = {style};
    ASSERT_TRUE(objects().addLabel("text", label, 1, true));
    engine().drawMap();
    int plateSeen = 0;
    for (int dx = -30; dx <= 30; dx += 3) {
        if (colourAt(offset(dx, 0)) == kBlue || colourAt(offset(dx, -8)) == kBlue) ++plateSeen;
    }
    EXPECT_GT(plateSeen, 3) << "the label's blue plate around its anchor";
    EXPECT_EQ(colourAt(offset(150, 0)), dayLand());
}

// 59 px lies just inside the edge at 60. With the switch on, that pixel reads about (255, 170, 0),
// while the centre stays green, so only the edge is outlined.
TEST_F(UserObjectRenderTest, TheRegionSwitchOutlinesHitAreas) {
    ASSERT_TRUE(objects().addPolygon("p", squareAround(0, 0, 60), {}, kGreenColor, 0, kClear, 1, true));
    EXPECT_EQ(drawnAt(offset(59, 0)), kGreen) << "inside the polygon's edge";
    engine().setUserObjectRegionVisible(true);
    const GLTestContext::RGBA outlined = drawnAt(offset(59, 0));
    EXPECT_EQ(outlined[0], 255) << describe(outlined);
    EXPECT_NEAR(outlined[1], 170, 10) << describe(outlined);
    EXPECT_EQ(outlined[2], 0) << describe(outlined);
    EXPECT_EQ(colourAt(kCentre), kGreen) << "the region is an outline";
}
