/*
 * Tests UserDataController::designCheck, which names the features of a tile record that lie under
 * a disc around a point. The fixture builds one level-16 tile holding an area, a line and a label
 * anchor, all placed in percent of the tile's side, so each case reads as percent offsets and a
 * radius in the same unit. The cases cover a point inside, an edge or line just in reach, label
 * anchors counted out to twice the radius, the order of several names, and a record with no body.
 */
#include "UserDataController.h"

#include <gtest/gtest.h>

#include "../tools/render/FixtureTile.h"
#include "K7DataPoint.h"

using qiv::UserDataController;

namespace {

// A level-16 tile with a park, a road through it and a place label.
class UserDataControllerTest : public ::testing::Test {
protected:
    // m_unit is a hundredth of the tile's side and is set before any at or up call, so at(0) is
    // the west edge and at(100) the east edge.
    UserDataControllerTest() : m_tile("1330021123332323") {
        m_unit = m_tile.side() / 100;
        m_tile.area("park", at(10), up(10), at(50), up(50));
        m_tile.line("road", {{at(0), up(80)}, {at(100), up(80)}});
        addLabel("place_city", at(70), up(30));
    }

    double at(double percent) const { return m_tile.west() + percent * m_unit; }
    double up(double percent) const { return m_tile.south() + percent * m_unit; }

    // Appends a "mag" group, holding a dcn name and a ctg of ctg with one pt4 anchor, to the group
    // at index 3 of the body, which is index 1 of the record; the static casts rely on the fixture
    // tile laying its record out that way.
    void addLabel(const std::string& category, double x, double y) {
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

    // Turns percent offsets into world coordinates and the radius into world units through m_unit.
    std::vector<std::string> check(double x, double y, double radiusPercent) {
        return UserDataController::designCheck(at(x), up(y), radiusPercent * m_unit, m_tile.record());
    }

    FixtureTile m_tile;
    double m_unit = 0;
};

TEST_F(UserDataControllerTest, NamesTheFeaturesUnderTheDisc) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(check(30, 30, 1), Names{"park"}) << "inside the area";
    // The park's top edge is at 50, 2 units from the point, inside a radius of 3.
    EXPECT_EQ(check(30, 52, 3), Names{"park"}) << "just outside, reaching its edge";
    EXPECT_EQ(check(30, 81, 2), Names{"road"}) << "beside the road";
    // The anchor is at (70, 30): 4 units away is within twice 3 (6), while 8 units away on the
    // next line is not.
    EXPECT_EQ(check(70, 34, 3), Names{"place_city"}) << "label anchors count within twice the radius";
    EXPECT_EQ(check(70, 38, 3), Names{}) << "beyond twice the radius";
    // The park's edge (50) and the road (80) both lie 15 units from 65, inside 16; the label,
    // about 53 units off, lies beyond 32.
    EXPECT_EQ(check(30, 65, 16), (Names{"park", "road"})) << "areas and lines in tile order";
    EXPECT_EQ(check(90, 10, 2), Names{}) << "nothing there";
}

// A record with no contents has no body to index, and designCheck answers an empty list.
TEST_F(UserDataControllerTest, ATileWithoutBodyHasNoFeatures) {
    K7DataCtg empty;
    EXPECT_TRUE(UserDataController::designCheck(0, 0, 10, empty).empty());
}

}  // namespace
