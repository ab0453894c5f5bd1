/*
 * Render test for the textured pattern polygon drawer. A 2 x 2 atlas is bound on unit 1 and a
 * 100-unit square is drawn twice, once with offsetU 0 and once with 0.5. Because sizeU is 0.5, the
 * icon spans one texel column, so the whole square takes that column's colour. Afterwards the
 * active unit must be back at 0, with blending and depth testing off.
 */
#include <gtest/gtest.h>

#include "DrawerFixture.h"
#include "GLTexturedPatternPolygonDrawer.h"
#include "TestColors.h"

using namespace qiv;

namespace {

using namespace test_colors;

}  // namespace

TEST_F(DrawerTest, PatternDrawerFillsTheAreaWithTheIconOfItsAtlasUnit) {
    auto drawer = makeDrawer<GLTexturedPatternPolygonDrawer>(TEXTURED_PATTERN_POLYGON_OBJECT);
    // An atlas whose left column is red and right column green, on unit 1.
    textureInfo icon;
    icon.texture = static_cast<int>(
        texture({255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}, 2, 2));
    icon.unit = GL_TEXTURE1;
    icon.sizeU = 0.5f;
    icon.sizeV = 0.5f;
    icon.iconSize = 16;
    drawer->setVertexArray(square(-50, -50, 50, 50));
    drawer->setVertexCount(6);
    drawer->setDrawMode(GL_TRIANGLES);

    struct Case {
        float offsetU;
        GLTestContext::RGBA fill;
    };
    for (const Case& c : {Case{0.0f, kRed}, Case{0.5f, kGreen}}) {
        clear({0, 0, 0, 1});
        icon.offsetU = c.offsetU;
        drawer->setTextureInfo(icon);
        ASSERT_TRUE(drawer->draw());
        for (double x : {-43.0, -7.0, 12.0, 45.0}) {
            // Every point (x, x / 2) for these x lies inside the square from -50 to 50.
            EXPECT_EQ(at(x, x / 2), c.fill) << "offset " << c.offsetU << " x " << x;
        }
        EXPECT_EQ(at(60, 0), kBlack);
    }
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
}
