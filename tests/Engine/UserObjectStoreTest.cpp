/*
 * Tests UserObjectStore without an engine in two parts. designCheck takes a hand-built level-16
 * tile record and names its areas, lines and label anchors that lie within a disc. The store's
 * add, change and remove methods on flat world coordinates come next: malformed input is refused
 * in full, and an add under an existing id of the same kind replaces the old object. Replaced or
 * removed objects wait in the store until takeRetired drains them. getUserObjectID returns hits in
 * kind order and then id order, counting hidden objects and respecting holes.
 */
#include "UserObjectStore.h"

#include <gtest/gtest.h>

#include "FixtureTile.h"
#include "GLCircleObject.h"
#include "K7DataPoint.h"

#include <cmath>

using qiv::UserDataController;
using qiv::UserObjectStore;

namespace {

// A level-16 tile with a park, a road through it and a place label.
class UserObjectStoreTest : public ::testing::Test {
protected:
    // m_unit is 1% of the tile side, so at and up read percentages from the tile's south-west
    // corner. The park spans 10 to 50 on both axes, the road runs at 80% height, and the label
    // anchor sits at (70, 30).
    UserObjectStoreTest() : m_tile("1330021123332323") {
        m_unit = m_tile.side() / 100;
        m_tile.area("park", at(10), up(10), at(50), up(50));
        m_tile.line("road", {{at(0), up(80)}, {at(100), up(80)}});
        addLabel("place_city", at(70), up(30));
    }

    double at(double percent) const { return m_tile.west() + percent * m_unit; }
    double up(double percent) const { return m_tile.south() + percent * m_unit; }

    void addLabel(const std::string& category, double x, double y) {
        // The casts fix the record's layout: its second entry is the body, and the fourth entry of
        // the body is the group that point labels join.
        auto* body = static_cast<K7DataGroup*>(m_tile.record().getContents()[1]);
        auto* points = static_cast<K7DataGroup*>(body->getContents()[3]);
        auto* label = new K7DataGroup();
        label->setType("mag");
        auto* name = new K7DataDcn();
        name->editContents() = category;
        label->addContents(name);
        auto* entries = new K7DataCtg();
        auto* entry = new K7DataCtg();
        auto* anchor = new K7DataPoint<uint32_t>();
        anchor->setType("pt4");
        anchor->editContents() = GeoDataPoint(x, y);
        entry->addContents(anchor);
        entries->addContents(entry);
        label->addContents(entries);
        points->addContents(label);
    }

    // The radius is given in the same percent units, so every case below can be traced in tile
    // percent.
    std::vector<std::string> check(double x, double y, double radiusPercent) {
        return UserObjectStore::designCheck(at(x), up(y), radiusPercent * m_unit, m_tile.record());
    }

    FixtureTile m_tile;
    double m_unit = 0;
};

// (30, 52) is 2 units above the park's top edge at 50, so a radius of 3 reaches it. The anchor at
// (70, 30) is 4 units from (70, 34), which is within 2 × 3 = 6, but 8 units from (70, 38), which
// is not. (30, 65) is 15 units from both the park's edge and the road, so a radius of 16 catches
// both.
TEST_F(UserObjectStoreTest, NamesTheFeaturesUnderTheDisc) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(check(30, 30, 1), Names{"park"}) << "inside the area";
    EXPECT_EQ(check(30, 52, 3), Names{"park"}) << "just outside, reaching its edge";
    EXPECT_EQ(check(30, 81, 2), Names{"road"}) << "beside the road";
    EXPECT_EQ(check(70, 34, 3), Names{"place_city"}) << "label anchors count within twice the radius";
    EXPECT_EQ(check(70, 38, 3), Names{}) << "beyond twice the radius";
    EXPECT_EQ(check(30, 65, 16), (Names{"park", "road"})) << "areas and lines in tile order";
    EXPECT_EQ(check(90, 10, 2), Names{}) << "nothing there";
}

// An empty record has no body entry, and designCheck answers with no names rather than failing.
TEST_F(UserObjectStoreTest, ATileWithoutBodyHasNoFeatures) {
    K7DataCtg empty;
    EXPECT_TRUE(UserObjectStore::designCheck(0, 0, 10, empty).empty());
}

}  // namespace

namespace {

using Ids = std::vector<std::string>;
using qiv::BoundingBox4;

const UserDataController::Color kRed{255, 0, 0, 255};

// A square ring (flat x, y) from (x, y) with side `side`, closed.
std::vector<double> square(double x, double y, double side) {
    // Five points make a closed ring, so the last pair repeats the first.
    return {x, y, x + side, y, x + side, y + side, x, y + side, x, y};
}

UserDataController::GroundOverlay overlayOver(const BoundingBox4& bounds, int width, int height) {
    UserDataController::GroundOverlay overlay;
    overlay.bounds = bounds;
    overlay.width = width;
    overlay.height = height;
    // The cast makes the product unsigned. For -2 × -2 it wraps to 4 × 4 = 16 bytes, so the buffer
    // length still matches and only the negative size can make the store refuse the overlay.
    overlay.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    return overlay;
}

size_t objectCount(UserObjectStore& controller) {
    size_t count = 0;
    // Counts all five kinds together under the store's own access, so the count sees whatever any
    // add left behind.
    controller.withObjects([&count](const UserObjectStore::Objects& objects) {
        count = objects.polylines.size() + objects.polygons.size() + objects.circles.size() +
                objects.groundOverlays.size() + objects.labels.size();
    });
    return count;
}

// Each case breaks one rule: no points, an odd count of values, a 3-value hole, a NaN radius,
// overlays one byte short or with zero or negative size, and a 2 × 2 icon with 15 bytes where 16
// are needed. A count of zero shows that none of them was stored, even in part.
TEST(UserObjectsTest, MalformedInputIsRefusedAndNothingStored) {
    UserObjectStore controller;
    EXPECT_FALSE(controller.addPolyline("empty", kRed, {}, 4, 1, true));
    EXPECT_FALSE(controller.addPolyline("odd", kRed, {1, 2, 3}, 4, 1, true));
    EXPECT_FALSE(controller.addPolygon("odd", {0, 0, 10, 0, 10}, {}, kRed, 1, kRed, 1, true));
    EXPECT_FALSE(controller.addPolygon("odd hole", square(0, 0, 10), {{1, 1, 2}}, kRed, 1, kRed, 1, true));
    EXPECT_FALSE(controller.addCircle("nan", {100, 100}, std::nan(""), kRed, kRed, 1, 1, true));
    const BoundingBox4 box{0, 0, 100, 100};
    auto shortImage = overlayOver(box, 4, 4);
    shortImage.pixels.pop_back();
    EXPECT_FALSE(controller.addGroundOverlay("short", shortImage, 1, true));
    EXPECT_FALSE(controller.addGroundOverlay("no width", overlayOver(box, 0, 4), 1, true));
    EXPECT_FALSE(controller.addGroundOverlay("negative", overlayOver(box, -2, -2), 1, true));
    UserDataController::Label shortIcon;
    shortIcon.icons = {UserDataController::Icon{2, 2, std::vector<unsigned char>(15, 255)}};
    EXPECT_FALSE(controller.addLabel("short icon", shortIcon, 1, true));
    EXPECT_EQ(objectCount(controller), 0u);

    EXPECT_TRUE(controller.addPolyline("line", kRed, {0, 0, 10, 10}, 4, 1, true));
    EXPECT_FALSE(controller.setUserLine("line", {5}));
    EXPECT_EQ(controller.getUserObjectID(0, 0, 1), Ids{"line"}) << "a refused change keeps the line";
}

// The third case has a valid outline and an even-length hole, but the hole's 2 points cannot form
// a ring. The whole change is still refused, so the polygon keeps its old outline and its hole (40
// to 60). In the accepted change, (550, 550) lies inside the new hole from 540 to 560.
TEST(UserObjectsTest, ARefusedPolygonChangeLeavesThePolygonAsItWas) {
    const struct {
        const char* what;
        std::vector<double> outline;
        std::vector<std::vector<double>> holes;
    } refused[] = {
        {"odd outline", {0, 0, 10, 0, 10}, {}},
        {"odd hole", square(500, 500, 100), {{510, 510, 520}}},
        {"a hole that cannot be cut, after a good outline", square(500, 500, 100), {{510, 510, 520, 520}}},
    };
    for (const auto& change : refused) {
        SCOPED_TRACE(change.what);
        UserObjectStore controller;
        ASSERT_TRUE(controller.addPolygon("p", square(0, 0, 100), {square(40, 40, 20)}, kRed, 1, kRed, 1, true));
        EXPECT_FALSE(controller.setUserPolygon("p", change.outline, change.holes));
        EXPECT_EQ(controller.getUserObjectID(10, 10, 1), Ids{"p"}) << "still where it was";
        EXPECT_TRUE(controller.getUserObjectID(50, 50, 1).empty()) << "with its hole";
        EXPECT_TRUE(controller.getUserObjectID(550, 550, 1).empty()) << "and not where the refused rings lie";
    }
    UserObjectStore controller;
    ASSERT_TRUE(controller.addPolygon("p", square(0, 0, 100), {}, kRed, 1, kRed, 1, true));
    EXPECT_TRUE(controller.setUserPolygon("p", square(500, 500, 100), {square(540, 540, 20)}));
    EXPECT_EQ(controller.getUserObjectID(510, 510, 1), Ids{"p"}) << "an accepted change moves it";
    EXPECT_TRUE(controller.getUserObjectID(550, 550, 1).empty());
    // An unknown id returns true even for a 1-value outline, because nothing is checked when there
    // is nothing to change.
    EXPECT_TRUE(controller.setUserPolygon("unknown", {1}, {})) << "nothing to change under an unknown id";
}

// The circle shares the id "a" but is a different kind, so it lives beside the line: one line and
// one circle make 2. The first takeRetired returns the replaced line. The second returns the
// removed one, since the unknown id retires nothing. An empty third call shows that taking drains
// the list.
TEST(UserObjectsTest, AnAddReplacesTheObjectOfItsKindInOneStepAndRetiresTheOld) {
    UserObjectStore controller;
    ASSERT_TRUE(controller.addPolyline("a", kRed, {0, 0, 10, 0}, 4, 1, true));
    ASSERT_TRUE(controller.addPolyline("a", kRed, {0, 100, 10, 100}, 4, 1, true));
    ASSERT_TRUE(controller.addCircle("a", {1e9, 1e9}, 1, kRed, kRed, 1, 1, true)) << "another kind, same id";
    EXPECT_EQ(objectCount(controller), 2u);
    EXPECT_EQ(controller.takeRetired().size(), 1u) << "the replaced line waits for the render thread";
    EXPECT_EQ(controller.getUserObjectID(5, 100, 1), Ids{"a"});
    EXPECT_TRUE(controller.getUserObjectID(5, 0, 0.5).empty()) << "the old line is gone";
    controller.removePolyline("a");
    controller.removePolyline("unknown");
    EXPECT_EQ(controller.takeRetired().size(), 1u);
    EXPECT_TRUE(controller.takeRetired().empty());
}

// At (20, 21) with radius 2, the point is inside the overlay's box and inside both squares, 1 unit
// from the line, and 1 unit from the zero-radius circle. The result lists overlay, line, polygons
// and circle in that order. "p1" comes before "p2" by id, although it was added later and is
// hidden. (50, 50) is the centre of p2's hole and 10 units from its edge: radius 2 misses the
// edge, while 15 reaches it.
TEST(UserObjectsTest, HitsComeInKindOrderThenIdOrderWithHiddenObjectsAndHoles) {
    UserObjectStore controller;
    ASSERT_TRUE(controller.addPolygon("p2", square(0, 0, 100), {square(40, 40, 20)}, kRed, 1, kRed, 1, true));
    ASSERT_TRUE(controller.addPolygon("p1", square(0, 0, 100), {}, kRed, 1, kRed, 1, false));
    ASSERT_TRUE(controller.addPolyline("line", kRed, {0, 20, 100, 20}, 4, 1, true));
    ASSERT_TRUE(controller.addCircle("circle", {20, 20}, 0, kRed, kRed, 1, 1, true));
    ASSERT_TRUE(controller.addGroundOverlay("overlay", overlayOver({0, 0, 30, 30}, 2, 2), 1, true));

    EXPECT_EQ(controller.getUserObjectID(20, 21, 2), (Ids{"overlay", "line", "p1", "p2", "circle"}));
    EXPECT_EQ(controller.getUserObjectID(50, 50, 2), Ids{"p1"}) << "inside the hole of p2, away from its edge";
    EXPECT_EQ(controller.getUserObjectID(50, 50, 15), (Ids{"p1", "p2"})) << "reaching the hole's edge";
    EXPECT_TRUE(controller.getUserObjectID(300, 300, 5).empty());
}

// The circle has radius 10 around (100, 200). It holds 362 points: the centre followed by 361 rim
// points, where the last one repeats the first to close the fan. The rim therefore starts at (110,
// 200). With radius 0, every value collapses onto the centre's 5 or 6.
TEST(UserObjectsTest, CirclesHave362PointsFromTheCentreRoundTheRim) {
    UserObjectStore controller;
    const std::vector<double> circle = controller.createCircle(10, 100, 200);
    ASSERT_EQ(circle.size(), 724u);
    EXPECT_EQ(circle[0], 100);
    EXPECT_EQ(circle[1], 200);
    EXPECT_DOUBLE_EQ(circle[2], 110) << "the rim starts at 360 degrees";
    EXPECT_NEAR(circle[3], 200, 1e-9);
    EXPECT_DOUBLE_EQ(circle[722], circle[2]) << "and ends where it began";
    for (double value : controller.createCircle(0, 5, 6)) EXPECT_TRUE(value == 5 || value == 6);
}

TEST(UserObjectsTest, AnAccuracyOfNaNHidesTheCircle) {
    UserObjectStore controller;
    // Enabling the location first creates the accuracy circle, and an accuracy of 50 makes it
    // visible.
    controller.setMyLocationEnable(true, true);
    controller.setMyLocation(qiv::LatLng(35, 139), 0, 50);
    bool shown = false;
    controller.withObjects([&shown](const UserObjectStore::Objects& objects) {
        shown = objects.accuracyCircle->getVisibleFlag();
    });
    EXPECT_TRUE(shown);
    controller.setMyLocation(qiv::LatLng(35, 139), 0, std::nan(""));
    controller.withObjects([&shown](const UserObjectStore::Objects& objects) {
        shown = objects.accuracyCircle->getVisibleFlag();
    });
    EXPECT_FALSE(shown);
}

}  // namespace
