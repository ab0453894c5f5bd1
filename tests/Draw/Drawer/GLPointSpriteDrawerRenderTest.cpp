/*
 * Draws a single textured point sprite whose left half is red and right half green, and checks its
 * position, the screen-pixel offset, how the model rotation turns the image, and the refusal to
 * draw without a position. The sprite sits at (40, -30) with a 32-pixel size, so it stretches 16
 * pixels to each side of that point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawerFixture.h"
#include "GLPointSpriteDrawer.h"
#include "TestColors.h"

using namespace qiv;

namespace {

using namespace test_colors;

class GLPointSpriteDrawerTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        m_drawer = makeDrawer<GLPointSpriteDrawer>(POINT_SPRITE_OBJECT);
        m_drawer->setVertices(
            std::shared_ptr<float>(new float[3]{40, -30, 0}, std::default_delete<float[]>()));
        m_drawer->setPointSize(32);
        m_drawer->setDrawMode(GL_POINTS);
        m_drawer->setModelRotationZAngle(0);
        // Left half red, right half green.
        m_drawer->setTextureID(texture({255, 0, 0, 255, 0, 255, 0, 255}, 2, 1));
    }

    std::shared_ptr<GLPointSpriteDrawer> m_drawer;
};

}  // namespace

TEST_F(GLPointSpriteDrawerTest, DrawsOneSpriteAtItsPositionMovedByThePixelOffset) {
    ASSERT_TRUE(m_drawer->draw());
    // The probes 8 pixels left and right fall in the red and green halves; 20 pixels out lies
    // beyond the 16-pixel half width.
    EXPECT_EQ(at(40 - 8, -30), kRed);
    EXPECT_EQ(at(40 + 8, -30), kGreen);
    EXPECT_EQ(at(40 + 20, -30), kBlack);

    clear({0, 0, 0, 1});
    // An offset of (-100, 50) pixels moves the sprite 100 left and 50 down in world terms, because
    // pixel y grows downward.
    m_drawer->setPixelOffset(
        std::shared_ptr<float>(new float[2]{-100, 50}, std::default_delete<float[]>()));
    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(at(40 - 100 - 8, -30 - 50), kRed) << "offset in pixels, y down";
    EXPECT_EQ(at(40 - 8, -30), kBlack);
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(GLPointSpriteDrawerTest, ModelRotationTurnsTheImageInsideTheSprite) {
    // A half turn swaps the two halves, so red shows on the right and green on the left.
    m_drawer->setModelRotationZAngle(180);
    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(at(40 - 8, -30), kGreen);
    EXPECT_EQ(at(40 + 8, -30), kRed);

    // At 90 degrees the matrix, read column by column, holds cos 90 = 0 at m[0] and m[5], sin 90 =
    // 1 at m[1], -1 at m[4], ones at m[10] and m[15], and zeros everywhere else.
    m_drawer->setModelRotationZAngle(90);
    const auto& m = m_drawer->getModelRotation();
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[1], 1.0f);
    EXPECT_FLOAT_EQ(m[4], -1.0f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[2] + m[3] + m[6] + m[7] + m[8] + m[9] + m[11] + m[12] + m[13] + m[14], 0.0f);
}

TEST_F(GLPointSpriteDrawerTest, WithoutPositionNothingIsDrawn) {
    // Without a position buffer, draw returns false and leaves the screen black.
    m_drawer->setVertices(nullptr);
    EXPECT_FALSE(m_drawer->draw());
    EXPECT_EQ(at(40 - 8, -30), kBlack);
}
