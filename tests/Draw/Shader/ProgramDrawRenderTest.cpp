#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "AtlasPointSpriteShader.h"
#include "GLTestContext.h"
#include "ProgramDrawing.h"
#include "ShaderController.h"
#include "TestColors.h"
#include "TextureManager.h"

using namespace qiv;

namespace {

using RGBA = GLTestContext::RGBA;
using namespace test_colors;

class ProgramDrawTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        m_controller = std::make_unique<ShaderController>();
        m_polygon = std::dynamic_pointer_cast<PolygonShader>(
            m_controller->getShaderProgram(POLYGON_OBJECT));
        ASSERT_NE(m_polygon, nullptr);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The screen pixel (y down) at a point in normalised device coordinates.
    RGBA at(float x, float y) {
        return gl().readPixel(static_cast<int>((x + 1) / 2 * kWidth),
                              static_cast<int>((1 - y) / 2 * kHeight));
    }

    std::unique_ptr<ShaderController> m_controller;
    std::shared_ptr<PolygonShader> m_polygon;
};

}  // namespace

TEST_F(ProgramDrawTest, ModelViewTurnsAboutTheRotationOrigin) {
    // A quarter turn counter-clockwise about (0.5, 0): the quad around
    // (0.7, 0.3) lands around (0.5 - 0.3, 0 + 0.2) = (0.2, 0.2).
    drawing::View view;
    view.modelView = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    view.rotateOrigin = {0.5f, 0.0f};
    drawing::fill(*m_polygon, drawing::quad(0.65f, 0.25f, 0.75f, 0.35f), {0, 1, 0, 1}, view);

    EXPECT_EQ(at(0.2f, 0.2f), kGreen);
    EXPECT_EQ(at(0.7f, 0.3f), kBlack) << "drawn without the turn";
    EXPECT_EQ(at(-0.3f, -0.2f), kBlack) << "turned about (0, 0)";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramDrawTest, HigherZIndexWinsWhateverTheDrawingOrder) {
    glEnable(GL_DEPTH_TEST);
    drawing::View view;
    view.zIndex = 10;
    drawing::fill(*m_polygon, drawing::quad(-1, -1, 1, 1), {1, 0, 0, 1}, view);
    view.zIndex = 5;
    drawing::fill(*m_polygon, drawing::quad(-1, -1, 0, 1), {0, 1, 0, 1}, view);
    view.zIndex = 20;
    drawing::fill(*m_polygon, drawing::quad(0, -1, 1, 1), {0, 0, 1, 1}, view);
    glDisable(GL_DEPTH_TEST);

    EXPECT_EQ(at(-0.5f, 0), kRed) << "z-index 5 drawn later must stay hidden";
    EXPECT_EQ(at(0.5f, 0), kBlue) << "z-index 20 drawn later must cover";
}

TEST_F(ProgramDrawTest, ZIndexSetsTheSameDepthUnderAPerspectiveProjection) {
    // With a frustum projection the depth still depends on the z-index alone,
    // so a far quad with the higher z-index covers a near one.
    const float n = 1, f = 3;
    drawing::View view;
    view.projection = {
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (n + f) / (n - f), -1, 0, 0, 2 * n * f / (n - f), 0};
    glEnable(GL_DEPTH_TEST);
    std::vector<float> nearQuad = drawing::quad(-1, -1, 1, 1);
    std::vector<float> farQuad = drawing::quad(-2, -2, 2, 2);
    for (size_t i = 2; i < nearQuad.size(); i += 3) nearQuad[i] = -1.0f;
    for (size_t i = 2; i < farQuad.size(); i += 3) farQuad[i] = -2.0f;
    view.zIndex = 7;
    drawing::fill(*m_polygon, farQuad, {0, 0, 1, 1}, view);
    view.zIndex = 3;
    drawing::fill(*m_polygon, nearQuad, {1, 0, 0, 1}, view);
    glDisable(GL_DEPTH_TEST);

    EXPECT_EQ(at(0, 0), kBlue);
}

namespace {

// One sprite of the atlas program over a 16 x 8 atlas, red left half, green
// right half, drawn as its two triangles.
class AtlasSpriteTest : public ProgramDrawTest {
protected:
    struct Sprite {
        float pointSize = 64;
        float offsetX = 0, offsetY = 0;  // screen pixels, y down
        float textureU = 0, textureWidth = 1;
        float aspect = 1;
        float angle = 0;
    };

    void SetUp() override {
        ProgramDrawTest::SetUp();
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                pixels.insert(pixels.end(), {static_cast<unsigned char>(x < 8 ? 255 : 0),
                                             static_cast<unsigned char>(x < 8 ? 0 : 255), 0, 255});
            }
        }
        m_atlas = m_textures.createTextTexture(pixels.data(), 16, 8, GL_RGBA);
        m_sprite = std::dynamic_pointer_cast<AtlasPointSpriteShader>(
            m_controller->getShaderProgram(ATLAS_POINT_SPRITE_OBJECT));
        ASSERT_NE(m_sprite, nullptr);
    }
    void TearDown() override { m_textures.deleteTexture(m_atlas); }

    void draw(const Sprite& sprite) {
        glUseProgram(m_sprite->getProgramID());
        drawing::setView(*m_sprite, drawing::View());
        glUniform2f(m_sprite->getWindowSizeID(), kWidth, kHeight);
        glUniform1i(m_sprite->getSampler(), 3);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, m_atlas);
        glVertexAttrib3f(m_sprite->getPositionID(), 0, 0, 0);
        glVertexAttrib1f(m_sprite->getPointSizeID(), sprite.pointSize);
        glVertexAttrib2f(m_sprite->getPixelOffsetID(), sprite.offsetX, sprite.offsetY);
        glVertexAttrib2f(m_sprite->getTextureCoordID(), sprite.textureU, 0);
        glVertexAttrib2f(m_sprite->getTextureCoordPointSizeID(), sprite.textureWidth, 1);
        glVertexAttrib1f(m_sprite->getAspectID(), sprite.aspect);
        glVertexAttrib1f(m_sprite->getAngleID(), sprite.angle);
        const float corners[] = {0, 1, 2, 2, 1, 3};
        glEnableVertexAttribArray(m_sprite->getCornerID());
        glVertexAttribPointer(m_sprite->getCornerID(), 1, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisableVertexAttribArray(m_sprite->getCornerID());
        glUseProgram(0);
    }
    // The pixel (dx, dy) screen pixels from the window's centre, y down.
    RGBA fromCentre(int dx, int dy) { return gl().readPixel(kWidth / 2 + dx, kHeight / 2 + dy); }

    TextureManager m_textures;
    GLuint m_atlas = 0;
    std::shared_ptr<AtlasPointSpriteShader> m_sprite;
};

}  // namespace

TEST_F(AtlasSpriteTest, ShowsItsSubRectangleOffsetInScreenPixels) {
    // The right half, 64 pixels wide, moved 100 pixels right and 50 down.
    draw({64, 100, 50, 0.5f, 0.5f, 1, 0});

    EXPECT_EQ(fromCentre(100, 50), kGreen);
    // Only the square of side 64 / sqrt(2) around the centre is kept.
    EXPECT_EQ(fromCentre(100 + 18, 50 - 18), kGreen);
    EXPECT_EQ(fromCentre(100 + 27, 50), kBlack);
    EXPECT_EQ(fromCentre(100, 50 - 27), kBlack);
    EXPECT_EQ(fromCentre(100, -50), kBlack) << "offset y must point down";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AtlasSpriteTest, AWideImageTurnsClockwiseAboutItsCentre) {
    // The whole atlas, half as high as wide: 45 x 23 pixels of a 64-pixel
    // sprite, turned a quarter clockwise, so that its left (red) half lies
    // above the centre and its right (green) half below, 23 pixels wide.
    draw({64, 0, 0, 0, 1, 0.5f, 90});

    EXPECT_EQ(fromCentre(0, -15), kRed);
    EXPECT_EQ(fromCentre(0, 15), kGreen);
    EXPECT_EQ(fromCentre(15, 0), kBlack) << "the turned image is 23 pixels wide";
    EXPECT_EQ(fromCentre(-15, 0), kBlack);

    glClear(GL_COLOR_BUFFER_BIT);
    draw({64, 0, 0, 0, 1, 0.5f, 0});
    EXPECT_EQ(fromCentre(-15, 0), kRed) << "unturned, the image lies along x";
    EXPECT_EQ(fromCentre(15, 0), kGreen);
    EXPECT_EQ(fromCentre(0, 15), kBlack);
}

TEST_F(AtlasSpriteTest, ASquareOfAWideAtlasStaysSquareWhenTurned) {
    // The right half of the 16 x 8 atlas is a square, half its width and
    // all its height: turned a quarter, it still covers 45 x 45 pixels.
    draw({64, 0, 0, 0.5f, 0.5f, 1, 90});

    for (const auto& [dx, dy] : {std::pair{18, 18}, {-18, 18}, {18, -18}, {-18, -18}}) {
        EXPECT_EQ(fromCentre(dx, dy), kGreen) << dx << "," << dy;
    }
    EXPECT_EQ(fromCentre(27, 0), kBlack);
    EXPECT_EQ(fromCentre(0, 27), kBlack);
}

TEST_F(AtlasSpriteTest, ASpriteLargerThanThePointSizeLimitKeepsItsSize) {
    // Sprites are triangles, not points, so a long label is not cut or
    // shrunk to the largest point the driver draws.
    GLfloat pointSizes[2] = {0, 0};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    const float side = pointSizes[1] + 200;
    draw({side, 0, 0, 0, 1, 1, 0});

    const int half = static_cast<int>(side / 2 / std::sqrt(2.0f));
    EXPECT_EQ(fromCentre(-(half - 3), 0), kRed);
    EXPECT_EQ(fromCentre(half - 3, 0), kGreen);
    EXPECT_EQ(fromCentre(half + 3, 0), kBlack);
}
