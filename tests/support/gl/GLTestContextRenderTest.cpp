/*
 * Checks the test context end to end: a cleared colour reads back within rounding, the surface has
 * depth and stencil bits, and both readPixels and readPixel return rows top first.
 */
#include <gtest/gtest.h>

#include "GLTestContext.h"

TEST_F(GLTest, ClearsToAColourAndReadsItBack) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const auto pixel = gl().readPixel(10, 20);
    // Clear values 0.2, 0.4 and 0.6 scale to 51, 102 and 153 of 255; the tolerance of 1 covers
    // rounding.
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[1], 102, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTest, HasDepthAndStencilAndReadsRowsTopDown) {
    GLint depthBits = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(stencilBits, 8);

    // Red everywhere, then green in the top 10 rows only.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Scissor y counts from the bottom, so kHeight - 10 = 502 covers the ten rows at the top of
    // the screen.
    glScissor(0, kHeight - 10, kWidth, 10);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const auto pixels = gl().readPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    // Index 1 is the green byte of the first pixel, which is the top-left one when rows come top
    // first.
    EXPECT_EQ(pixels[1], 255) << "top-left pixel should be green";
    // Start of the last row: 511 * 512 * 4 bytes in.
    const size_t bottomLeft = static_cast<size_t>(kHeight - 1) * kWidth * 4;
    EXPECT_EQ(pixels[bottomLeft], 255) << "bottom-left pixel should be red";
    EXPECT_EQ(gl().readPixel(0, 0), (GLTestContext::RGBA{0, 255, 0, 255}));
}
