/*
 * Render tests for the indexed GL_LINES polyline drawer. SetUp loads an L of three vertices joined
 * by the index pairs (0, 1) and (1, 2), one pixel wide and green. The tests check pixels on and
 * off both legs, that depth testing and the program are unset after a draw, and that draw refuses
 * a null colour or an out-of-range index.
 */
#include <gtest/gtest.h>

#include "DrawerFixture.h"
#include "GLPolylineDrawer.h"
#include "TestColors.h"

using namespace qiv;

namespace {

using namespace test_colors;

class GLPolylineDrawerTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        m_drawer = makeDrawer<GLPolylineDrawer>(POLYLINE_OBJECT);
        // An L: along y = 10.5 from x -100 to 100, then down along x = 100.5.
        m_drawer->setVertexArray({-100, 10.5f, 0, 100.5f, 10.5f, 0, 100.5f, -100, 0});
        // Each index pair is one GL_LINES segment: 0-1 is the horizontal leg and 1-2 the vertical
        // one.
        m_drawer->setIndexArray({0, 1, 1, 2});
        m_drawer->setDrawMode(GL_LINES);
        m_drawer->setLineWidth(1.0f);
        m_drawer->setColor(colour(0, 1, 0, 1));
    }

    std::shared_ptr<GLPolylineDrawer> m_drawer;
};

}  // namespace

TEST_F(GLPolylineDrawerTest, DrawsIndexedLinesInItsColour) {
    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(at(0, 11), kGreen);
    EXPECT_EQ(at(100, -50), kGreen);
    EXPECT_EQ(at(0, 14), kBlack);
    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
}

TEST_F(GLPolylineDrawerTest, RefusesWithoutColourOrWithAnIndexPastTheVertices) {
    m_drawer->setColor(nullptr);
    EXPECT_FALSE(m_drawer->draw());
    m_drawer->setColor(colour(0, 1, 0, 1));
    // Only vertices 0 to 2 exist, so index 3 points past the array.
    m_drawer->setIndexArray({0, 1, 1, 3});
    EXPECT_FALSE(m_drawer->draw());
    EXPECT_EQ(at(0, 11), kBlack);
}
