/*
 * Draws filled discs with the circle drawer, from triangle fans whose colour comes from the
 * vertices, and checks the pixels, depth order and GL state afterwards. disc() builds the vertex
 * records, and drawDisc loads them into a polygon vertex buffer, sets the vertex count and
 * z-index, then draws. The fixture keeps every buffer alive until the test ends, so each draw can
 * keep using its own buffer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawerFixture.h"
#include "GLCircleDrawer.h"
#include "PolygonBuffer.h"
#include "TestColors.h"

using namespace qiv;

namespace {

using namespace test_colors;

// A fan of coloured vertices: the centre, then `rim` points around it at
// `radius`, the first repeated to close it.
std::vector<PolygonData> disc(float cx, float cy, float radius, int rim,
                              const std::array<float, 4>& rgba) {
    // The first record is the fan's centre, and every vertex carries the disc's RGBA.
    std::vector<PolygonData> records = {{cx, cy, 0, rgba[0], rgba[1], rgba[2], rgba[3], 0}};
    // i runs up to rim inclusive, so the last point lies at angle 2π on top of the first and
    // closes the fan; 64 rim points give 66 records.
    for (int i = 0; i <= rim; ++i) {
        const double angle = 2 * 3.141592653589793 * i / rim;
        records.push_back({float(cx + radius * std::cos(angle)),
                           float(cy + radius * std::sin(angle)), 0, rgba[0], rgba[1], rgba[2],
                           rgba[3], 0});
    }
    return records;
}

class GLCircleDrawerTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        m_drawer = makeDrawer<GLCircleDrawer>(CIRCLE_OBJECT);
        m_drawer->setDrawMode(GL_TRIANGLE_FAN);
    }
    bool drawDisc(const std::vector<PolygonData>& records, float zIndex) {
        m_drawer->setVertexBuffer(buffer<PolygonBuffer>(records));
        m_drawer->setVertexCount(static_cast<int>(records.size()));
        m_drawer->setZIndex(zIndex);
        return m_drawer->draw();
    }

    std::shared_ptr<GLCircleDrawer> m_drawer;
};

}  // namespace

TEST_F(GLCircleDrawerTest, FillsTheDiscWithItsVertexColoursInZIndexOrder) {
    // The white disc at z 32 is drawn first and the red disc at z 16 after it; (20, 0) lies inside
    // both and must stay white.
    ASSERT_TRUE(drawDisc(disc(0, 0, 80, 64, {1, 1, 1, 1}), 16 * 2));
    ASSERT_TRUE(drawDisc(disc(60, 0, 80, 64, {1, 0, 0, 1}), 16 * 1));

    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(at(0, 70), kWhite);
    EXPECT_EQ(at(20, 0), kWhite) << "the lower disc drawn later stays behind";
    // (120, 0) is 60 units from the red disc's centre and 120 from the white one's, so only red
    // covers it.
    EXPECT_EQ(at(120, 0), (GLTestContext::RGBA{255, 0, 0, 255}));
    // (-70, 60) is about 92 units from the nearer centre, outside both 80-unit discs.
    EXPECT_EQ(at(-70, 60), kBlack);
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
}

TEST_F(GLCircleDrawerTest, DrawsNoMoreThanTheBufferHoldsAndNothingWithoutOne) {
    m_drawer->setVertexBuffer(buffer<PolygonBuffer>(disc(0, 0, 80, 64, {1, 1, 1, 1})));
    // The count is far above the 66 records in the buffer, yet the draw fills the disc and raises
    // no GL error.
    m_drawer->setVertexCount(100000);
    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    clear({0, 0, 0, 1});
    m_drawer->setVertexBuffer(0);
    EXPECT_FALSE(m_drawer->draw());
    EXPECT_EQ(at(0, 0), kBlack);
}
