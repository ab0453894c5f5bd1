/*
 * Fills areas with the polygon drawer from plain vertex arrays and checks edges, fans, alpha
 * blending, depth order by z-index, the GL state left behind, and the inputs it refuses. fill()
 * sets the vertices, a count taken from the array, the mode, the z-index and the colour, then
 * draws, so each test changes one setting against the fixture's straight-down view, where one unit
 * is one pixel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawerFixture.h"
#include "GLPolygonDrawer.h"
#include "TestColors.h"

using namespace qiv;

namespace {

using namespace test_colors;

class GLPolygonDrawerTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        m_drawer = makeDrawer<GLPolygonDrawer>(POLYGON_OBJECT);
    }
    // The count is floats divided by 3, so a 6-vertex square gives 6; z-index 0 and GL_TRIANGLES
    // are the defaults.
    bool fill(const std::vector<float>& vertices, const std::shared_ptr<float>& rgba,
              float zIndex = 0, GLenum mode = GL_TRIANGLES) {
        m_drawer->setVertexArray(vertices);
        m_drawer->setVertexCount(static_cast<int>(vertices.size() / 3));
        m_drawer->setDrawMode(mode);
        m_drawer->setZIndex(zIndex);
        m_drawer->setColor(rgba);
        return m_drawer->draw();
    }

    std::shared_ptr<GLPolygonDrawer> m_drawer;
};

}  // namespace

TEST_F(GLPolygonDrawerTest, FillsTheAreaWithItsColourAndNothingElse) {
    ASSERT_TRUE(fill(square(-50, -20, 30, 40), colour(0, 1, 0, 1)));

    EXPECT_EQ(at(-10, 10), kGreen);
    // The inside probes lie one pixel in from the square's corners and the outside probes two
    // pixels beyond each edge, which pins the edges down to within a pixel or two.
    EXPECT_EQ(at(-49, -19), kGreen);
    EXPECT_EQ(at(29, 39), kGreen);
    EXPECT_EQ(at(-52, 0), kBlack);
    EXPECT_EQ(at(32, 0), kBlack);
    EXPECT_EQ(at(0, 42), kBlack);
    EXPECT_EQ(at(0, -22), kBlack);
}

TEST_F(GLPolygonDrawerTest, TriangleFanDrawsACircleFromItsCentre) {
    // Centre, then the rim of a hexagon, closed.
    std::vector<float> fan = {0, 0, 0};
    // i runs from 0 to 6, giving 7 rim points; the last one repeats the first at 2π and closes the
    // hexagon.
    for (int i = 0; i <= 6; ++i) {
        const double angle = i * 3.141592653589793 / 3;
        fan.insert(fan.end(), {float(60 * std::cos(angle)), float(60 * std::sin(angle)), 0});
    }
    ASSERT_TRUE(fill(fan, colour(0, 0, 1, 1), 0, GL_TRIANGLE_FAN));

    EXPECT_EQ(at(0, 0), kBlue);
    EXPECT_EQ(at(-45, -20), kBlue);
    // The hexagon's edge midpoints lie 60·cos 30° ≈ 52 units from the centre, so (0, 58) falls
    // outside, while (-45, -20), about 49 away, falls inside.
    EXPECT_EQ(at(0, 58), kBlack) << "between two rim points, outside the hexagon";
}

TEST_F(GLPolygonDrawerTest, BlendsWithTheSourceAlpha) {
    clear({1, 1, 1, 1});
    ASSERT_TRUE(fill(square(-20, -20, 20, 20), colour(1, 0, 0, 0.5f)));

    // Red at alpha 0.5 over white gives 255 for red and 0.5·255 ≈ 127.5 for green and blue; only
    // RGB is compared, within rounding.
    EXPECT_TRUE(nearColour(at(0, 0), {255, 128, 128, 255}, kRounding, Channels::Rgb)) << int(at(0, 0)[1]);
}

TEST_F(GLPolygonDrawerTest, HigherZIndexCoversWhateverTheDrawingOrder) {
    // The draw controller passes 16 x the object's z-index.
    ASSERT_TRUE(fill(square(-60, -60, 20, 20), colour(1, 0, 0, 1), 16 * 2));
    // Red is at z 32, green at z 16 and blue at z 48; (-10, 10) lies in red and green and stays
    // red, even though green is drawn later.
    ASSERT_TRUE(fill(square(-20, -20, 60, 60), colour(0, 1, 0, 1), 16 * 1));
    ASSERT_TRUE(fill(square(0, -60, 60, 0), colour(0, 0, 1, 1), 16 * 3));

    EXPECT_EQ(at(-10, 10), kRed) << "the lower area drawn later must stay behind";
    EXPECT_EQ(at(40, 40), kGreen);
    EXPECT_EQ(at(10, -10), kBlue) << "the higher area drawn last must cover both";
    EXPECT_EQ(at(-40, -40), kRed);
}

TEST_F(GLPolygonDrawerTest, LeavesBlendDepthAndProgramOff) {
    // Blending is switched on before the draw to show that the drawer turns it off afterwards.
    glEnable(GL_BLEND);
    ASSERT_TRUE(fill(square(-5, -5, 5, 5), colour(1, 1, 1, 1)));

    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLPolygonDrawerTest, RefusesWhatItCannotDrawSafely) {
    // No colour: nothing to fill with.
    EXPECT_FALSE(fill(square(-50, -50, 50, 50), nullptr));
    EXPECT_EQ(at(0, 0), kBlack);

    // A program of another kind leaves the drawer without one.
    GLPolygonDrawer wrongProgram;
    // A line program is given to a polygon drawer, so initialize fails and the later draw refuses,
    // even with vertices, a count and a colour set.
    wrongProgram.setShaderProgram(m_programs->getShaderProgram(POLYGON_LINE_OBJECT));
    EXPECT_FALSE(wrongProgram.initialize());
    wrongProgram.setVertexArray(square(-50, -50, 50, 50));
    wrongProgram.setVertexCount(6);
    wrongProgram.setColor(colour(1, 1, 1, 1));
    EXPECT_FALSE(wrongProgram.draw());
    EXPECT_EQ(at(0, 0), kBlack);
}

TEST_F(GLPolygonDrawerTest, VertexCountBeyondTheArrayDrawsOnlyTheArray) {
    m_drawer->setVertexArray(square(-10, -10, 10, 10));
    // A count of 60000 against 6 vertices still fills only the 20-unit square, so (30, 30) stays
    // black.
    m_drawer->setVertexCount(60000);
    m_drawer->setDrawMode(GL_TRIANGLES);
    m_drawer->setColor(colour(0, 1, 0, 1));

    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(at(0, 0), kGreen);
    EXPECT_EQ(at(30, 30), kBlack);
}
