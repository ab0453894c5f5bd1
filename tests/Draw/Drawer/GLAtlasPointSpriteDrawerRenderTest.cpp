/*
 * Draws two sprites from a two-texel atlas, red on the left and green on the right, and reads the
 * screen pixels that result. Because the fixture views the scene straight down at one world unit
 * per pixel, at(x, y) lands on the pixel x right and y up from the centre. The fixture's SetUp
 * fills one texture-atlas vertex buffer with both sprites and sets the texture, texture unit and
 * sprite count, and each test then changes a single setting. The tests cover the pixel offset, how
 * the point-size value is read, depth and GL state after drawing, the choice of texture unit, and
 * what happens with no buffer.
 */
#include <gtest/gtest.h>

#include "DrawerFixture.h"
#include "GLAtlasPointSpriteDrawer.h"
#include "GLPolygonDrawer.h"
#include "TestColors.h"
#include "TextureAtlasBuffer.h"

using namespace qiv;

namespace {

using namespace test_colors;

// An atlas of two images side by side: red on the left, green on the right.
const std::vector<uint8_t> kTwoImages = {255, 0, 0, 255, 0, 255, 0, 255};

// A 24-pixel sprite at (x, y) showing the atlas half that starts at offsetU,
// moved by (pixelX, pixelY) screen pixels.
PointObjectData sprite(float x, float y, float offsetU, float pixelX, float pixelY) {
    PointObjectData record;
    record.x = x;
    record.y = y;
    // Each sprite samples half the atlas width, so offsetU 0 gives the red texel and 0.5 gives the
    // green one.
    record.textureSizeU = 0.5f;
    record.textureSizeV = 1.0f;
    // A 24-pixel sprite stretches 12 pixels to each side of its centre, so the probe 5 pixels
    // right and 5 up stays inside it.
    record.pointSize = 24;
    record.pixelOffsetX = pixelX;
    record.pixelOffsetY = pixelY;
    record.textureOffsetU = offsetU;
    record.aspect = 1.0f;
    record.atlasSize = 2.0f;
    return record;
}

class GLAtlasPointSpriteDrawerTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        m_drawer = makeDrawer<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT);
        // The second sprite's pixel offset is (10, -20), yet second() reads at(110, 20): a
        // negative pixel y moves the sprite up on screen.
        m_drawer->setVertexBuffer(buffer<TextureAtlasBuffer>(std::vector<PointObjectData>{
            sprite(-100, 0, 0.0f, 0, 0), sprite(100, 0, 0.5f, 10, -20)}));
        m_drawer->setModelRotationZAngle(0);
        // Unit 3 is set before the texture, so sampling has to come from a unit other than the one
        // texture() leaves active.
        m_drawer->setTextureUnitNo(3);
        m_drawer->setTextureID(texture(kTwoImages, 2, 1));
        // The value 2 lets both sprites in the buffer be drawn.
        m_drawer->setPointSize(2);
    }
    // Where the two sprites show: the first at its position, the second
    // moved 10 pixels right and 20 up.
    GLTestContext::RGBA first() { return at(-100, 0); }
    GLTestContext::RGBA second() { return at(110, 20); }

    std::shared_ptr<GLAtlasPointSpriteDrawer> m_drawer;
};

}  // namespace

TEST_F(GLAtlasPointSpriteDrawerTest, EverySpriteShowsItsOwnImageAtItsPixelOffset) {
    ASSERT_TRUE(m_drawer->draw());

    EXPECT_EQ(first(), kRed);
    EXPECT_EQ(at(-100 + 5, 0 + 5), kRed);
    EXPECT_EQ(second(), kGreen);
    EXPECT_EQ(at(100, 0), kBlack) << "the offset must move the sprite";
    // This probe is 11 pixels right of the centre, inside the 24-pixel square, and must still be
    // black.
    EXPECT_EQ(at(-100 + 11, 0), kBlack) << "the corners of the sprite square are cut off";
}

TEST_F(GLAtlasPointSpriteDrawerTest, PointSizeValueIsTheSpriteCount) {
    struct Case {
        float pointSize;
        bool first, second;
    };
    // Cases for the point-size value: 1.9 draws only the first sprite, so the fraction is dropped;
    // 0 and -3 draw none; 5000 asks for more sprites than the buffer holds, yet draws both and
    // raises no GL error.
    const Case cases[] = {
        {0, false, false},   {-3, false, false}, {1, true, false},
        {1.9f, true, false}, {2, true, true},    {5000, true, true},
    };
    for (const Case& c : cases) {
        clear({0, 0, 0, 1});
        m_drawer->setPointSize(c.pointSize);
        ASSERT_TRUE(m_drawer->draw());
        EXPECT_EQ(first(), c.first ? kRed : kBlack) << "point size " << c.pointSize;
        EXPECT_EQ(second(), c.second ? kGreen : kBlack) << "point size " << c.pointSize;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "point size " << c.pointSize;
    }
}

TEST_F(GLAtlasPointSpriteDrawerTest, LabelsLieOverTheMapAndLeaveTheDepthTestOff) {
    auto areas = makeDrawer<GLPolygonDrawer>(POLYGON_OBJECT);
    areas->setVertexArray(square(-200, -100, 200, 100));
    areas->setVertexCount(6);
    areas->setDrawMode(GL_TRIANGLES);
    areas->setColor(colour(0, 0, 1, 1));
    // The area is drawn at sixteen times a z-index of 100, higher than anything else in this test.
    areas->setZIndex(16 * 100);
    ASSERT_TRUE(areas->draw());

    // Depth testing is switched on before the labels draw, to show that the sprite drawer neither
    // tests against the high area nor leaves depth testing on.
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(m_drawer->draw());
    EXPECT_EQ(first(), kRed) << "a label must not hide behind a high area";
    EXPECT_EQ(second(), kGreen);
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

    // The next area draw tests depth again: a lower area drawn later stays behind.
    areas->setVertexArray(square(-50, -50, 50, 50));
    areas->setColor(colour(0, 1, 0, 1));
    // At z 16 this area is lower than the first one at z 1600, so at(0, 0) stays blue; that only
    // works if the area draw turns depth testing on again.
    areas->setZIndex(16 * 1);
    ASSERT_TRUE(areas->draw());
    EXPECT_EQ(at(0, 0), kBlue);
}

TEST_F(GLAtlasPointSpriteDrawerTest, SamplesTheAtlasFromItsTextureUnit) {
    struct Case {
        unsigned unitNumber;
        GLenum unit;
    };
    // Unit numbers above 6 come back as GL_TEXTURE6, as 9 shows, and every case still samples the
    // atlas correctly.
    const Case cases[] = {
        {0, GL_TEXTURE0}, {3, GL_TEXTURE3}, {5, GL_TEXTURE5}, {6, GL_TEXTURE6}, {9, GL_TEXTURE6},
    };
    for (const Case& c : cases) {
        clear({0, 0, 0, 1});
        m_drawer->setTextureUnitNo(c.unitNumber);
        EXPECT_EQ(m_drawer->getTextureUnitNo(), c.unit) << "unit number " << c.unitNumber;
        ASSERT_TRUE(m_drawer->draw());
        EXPECT_EQ(first(), kRed) << "unit number " << c.unitNumber;
        EXPECT_EQ(second(), kGreen) << "unit number " << c.unitNumber;
    }
}

TEST_F(GLAtlasPointSpriteDrawerTest, WithoutVertexBufferNothingIsDrawn) {
    // Buffer name 0 means there is no buffer, so draw returns false and the screen stays black.
    m_drawer->setVertexBuffer(0);
    EXPECT_FALSE(m_drawer->draw());
    EXPECT_EQ(first(), kBlack);
}
