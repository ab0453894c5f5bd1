/*
 * Exercises GLIconTextObject's layout and data handling without drawing. It covers where the text
 * is placed relative to the anchor and icon for each text position, the text and icon bounding
 * boxes, and which map vertices are accepted. It also covers how atlas placements become icon
 * texture records and how application labels take and release atlas buffers. Small helpers build a
 * label anchored at (100, 200) with one text placement and an optional icon.
 */
#include "GLIconTextObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "K7DataIu1.h"
#include "K7DataPoint.h"

using namespace qiv;

namespace {

GLCoord at(double x, double y) {
    return GLCoord(x, y, 0.0, true);
}

_TextAtlasInfo placement(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    _TextAtlasInfo info;
    info.x = x;
    info.y = y;
    info.w = w;
    info.h = h;
    return info;
}

// An icon whose sprite square gives a box of side `side` (k = 1) around
// its pixel offset; a hair larger, so that whole-pixel truncation of the
// float size keeps the side.
textureInfo icon(double side, float offsetX, float offsetY, float aspect = 1.0f) {
    textureInfo info;
    info.iconSize = static_cast<float>(side * std::sqrt(2.0)) + 0.001f;
    info.aspect = aspect;
    info.offsetX = offsetX;
    info.offsetY = offsetY;
    return info;
}

// One RGBA image of the given size.
std::vector<K7DataIu1> images(uint16_t width, uint16_t height) {
    // Builds one record only. The size_t cast makes width x height x 4 multiply in size_t rather
    // than in int.
    std::vector<K7DataIu1> records(1);
    auto& pixels = records[0].editContents();
    pixels.samplesPerPixel = 4;
    pixels.width = width;
    pixels.height = height;
    pixels.samples.assign(size_t(width) * height * 4, 200);
    return records;
}

// A label anchored at (100, 200) with one text placement w x h and an
// icon block of the given side (none for 0).
GLIconTextObject label(int position, double iconSide, uint16_t w, uint16_t h) {
    // The anchor is set first because setIconInformation refuses to work without one.
    GLIconTextObject object;
    object.setAnchorPoint(std::make_shared<GLCoord>(100, 200, 0, true));
    object.setTextPosition(position);
    if (iconSide > 0) object.setIconInformation({icon(iconSide, 0, 0)});
    object.addTextAtlasInfo(placement(0, 0, w, h));
    return object;
}

}  // namespace

TEST(GLIconTextObjectTest, TextOffsetByTextPosition) {
    struct Case {
        int position;
        double iconSide;
        uint16_t w, h;
        float x, y;
    };
    // The expected values are half the icon side, plus half the text extent, plus 3. Position 1
    // gives 40 / 2 + 60 / 2 + 3 = 53 to the right, and position 2 the same to the left. Positions
    // 3 and 4 give 30 / 2 + 20 / 2 + 3 = 28 as -28 and +28 on y. Position 0 leaves the text on the
    // anchor.
    const std::vector<Case> cases = {
        {0, 0, 60, 20, 0, 0},
        {1, 40, 60, 20, 53, 0},
        {2, 40, 60, 20, -53, 0},
        {3, 30, 60, 20, 0, -28},
        {4, 30, 60, 20, 0, 28},
        {7, 30, 60, 20, 0, 128},
    };
    for (const Case& c : cases) {
        GLIconTextObject object = label(c.position, c.iconSide, c.w, c.h);
        ASSERT_TRUE(object.calculateTextPixelOffset()) << c.position;
        ASSERT_EQ(object.getTextPixelOffsets().size(), 1u);
        EXPECT_NEAR(object.getTextPixelOffsets()[0].get()[0], c.x, 0.01) << c.position;
        EXPECT_NEAR(object.getTextPixelOffsets()[0].get()[1], c.y, 0.01) << c.position;
    }
}

TEST(GLIconTextObjectTest, LaterOffsetsStackBelowThePrevious) {
    GLIconTextObject object = label(0, 0, 60, 20);
    ASSERT_TRUE(object.calculateTextPixelOffset());
    const float previous[2] = {0.0f, 5.0f};
    // Given a previous offset of y 5, the next text goes to y 15, below it.
    const auto offset = object.getTextOffset(0, 0, 20, 60, 20, previous);
    EXPECT_FLOAT_EQ(offset.get()[1], 15.0f);
}

TEST(GLIconTextObjectTest, TextBoxSurroundsTheTextAtItsOffset) {
    GLIconTextObject object = label(1, 40, 60, 20);
    object.setResolutionFactor(2.0);
    object.setIconInformation({icon(20, 0, 0)});  // 40 pixels at k = 2
    ASSERT_TRUE(object.calculateTextPixelOffset());
    // k = 2: x = 40 / 2 + 2 x (30 + 3) = 86, text 120 x 40 centred there.
    const ScreenRect& box = object.getTextBoundingBox();
    // A left edge of 100 + 86 - 60 = 126 centres the 120-pixel text on x 186. A top of 180 centres
    // its 40 pixels on y 200.
    EXPECT_NEAR(box.left, 100 + 86 - 60, 0.01);
    EXPECT_NEAR(box.top, 200 - 20, 0.01);
    EXPECT_NEAR(box.width, 120, 0.01);
    EXPECT_NEAR(box.height, 40, 0.01);

    double w = 0, h = 0;
    // The size getter reports the same doubled 120 x 40.
    object.getTextBBoxSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 40);
}

TEST(GLIconTextObjectTest, WithoutTextThereIsNoOffsetOrBox) {
    GLIconTextObject object;
    EXPECT_FALSE(object.calculateTextPixelOffset());
    EXPECT_FALSE(object.calculateTextBoundingBox());
    // Both are preset to 1, so the test sees the getter write 0 rather than leave them as they
    // were.
    double w = 1, h = 1;
    object.getTextBBoxSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(GLIconTextObjectTest, IconBoxIsTheUnionOfTheIconSquares) {
    GLIconTextObject object;
    EXPECT_FALSE(object.setIconInformation({icon(10, 0, 0)})) << "no anchor yet";
    object.setAnchorPoint(std::make_shared<GLCoord>(100, 200, 0, true));
    EXPECT_FALSE(object.setIconInformation({}));

    // Two icons left of and above the anchor, one of them wide (aspect 0.5).
    ASSERT_TRUE(object.setIconInformation({icon(20, -30, -40), icon(20, -60, -40, 0.5f)}));
    // The union spans x 30 .. 80 and y 150 .. 170. The first icon, offset -30 with side 20, ends
    // at 80, which falls short of the anchor's 100.
    const ScreenRect& box = object.getIconBoundingBox();
    EXPECT_NEAR(box.left, 100 - 70, 0.01);
    EXPECT_NEAR(box.top, 200 - 50, 0.01);
    EXPECT_NEAR(box.width, 70 - 20, 0.01) << "ends at the first icon, not at the anchor";
    EXPECT_NEAR(box.height, 20, 0.01);

    // The box is recalculated after the depth factor changes, and its height doubles from 20 to
    // 40.
    object.setDepthFactor(2.0);
    ASSERT_TRUE(object.calculateIconBoundingBox());
    EXPECT_NEAR(object.getIconBoundingBox().height, 40, 0.01) << "scaled by the depth factor";
}

TEST(GLIconTextObjectTest, MapVertexMustLieInTheVisibleBox) {
    GLIconTextObject object;
    // The visible region is 1000 .. 2000 on both axes and the offset is (900, 950). The vertex is
    // stored as the point minus the offset.
    object.setVisibleRegion(at(1000, 1000), at(2000, 2000));
    object.setOffset(900, 950);
    K7DataPoint<uint32_t> outside;
    // x 2500 lies beyond the region, so nothing is stored.
    outside.editContents() = GeoDataPoint(2500, 1500);
    EXPECT_FALSE(object.setVertices(&outside));
    EXPECT_FALSE(object.getVertex());
    EXPECT_FALSE(object.setVertices(static_cast<K7DataPoint<uint32_t>*>(nullptr)));

    K7DataPoint<uint32_t> inside;
    // y 2000 lies on the region's edge and is still accepted. The stored vertex is 1500 - 900 =
    // 600 and 2000 - 950 = 1050, with z 10 for map labels.
    inside.editContents() = GeoDataPoint(1500, 2000);
    ASSERT_TRUE(object.setVertices(&inside));
    ASSERT_TRUE(object.getVertex());
    EXPECT_EQ(object.getVertex().get()[0], 600.0f);
    EXPECT_EQ(object.getVertex().get()[1], 1050.0f);
    EXPECT_EQ(object.getVertex().get()[2], 10.0f);
    EXPECT_EQ(object.getVerticesNum(), 1);

    ASSERT_TRUE(object.setVertices(std::vector<double>{1000, 1000}));
    EXPECT_EQ(object.getVertex().get()[2], 0.0f) << "application labels lie at z 0";
    // A vector that holds less than one whole x, y pair is refused.
    EXPECT_FALSE(object.setVertices(std::vector<double>{1500}));

    object.setAnchorPoint(std::make_shared<GLCoord>(1, 2, 0, true));
    // clear drops the vertex and the anchor, zeroes the count and leaves the object invisible.
    object.clear();
    EXPECT_FALSE(object.getVertex());
    EXPECT_FALSE(object.getAnchorPoint());
    EXPECT_EQ(object.getVerticesNum(), 0);
    EXPECT_FALSE(object.getVisibleFlag());
}

TEST(GLIconTextObjectTest, UserIconListFromAtlasPlacements) {
    std::vector<textureInfo> icons;
    // The atlas side is 256, and the third placement has zero width.
    GLIconTextObject::convertUserIconList({placement(10, 20, 40, 20), placement(100, 0, 10, 30),
                                           placement(0, 0, 0, 5)},
                                          256, icons);
    ASSERT_EQ(icons.size(), 2u) << "a placement without area gives no icon";
    // Each icon is a square of side sqrt 2 times the placement's longer side, centred on the
    // placement. For 40 x 20, s = 56.57, so the square overhangs by (56.57 - 40) / 2 on x and
    // (56.57 - 20) / 2 on y, all divided by 256. The aspect is height over width: 0.5 here and 3
    // for 10 x 30.
    const float s = 1.4142135f * 40;
    EXPECT_FLOAT_EQ(icons[0].aspect, 0.5f);
    EXPECT_FLOAT_EQ(icons[0].sizeU, s / 256);
    EXPECT_FLOAT_EQ(icons[0].sizeV, s / 256);
    EXPECT_FLOAT_EQ(icons[0].offsetU, (10 - (s - 40) / 2) / 256);
    EXPECT_FLOAT_EQ(icons[0].offsetV, (20 - (s - 20) / 2) / 256);
    EXPECT_FLOAT_EQ(icons[0].iconSize, 40 * 1.4142135f);
    EXPECT_FLOAT_EQ(icons[0].atlasSize, 256);
    EXPECT_EQ(icons[0].texture, 0);
    const float tall = 1.4142135f * 30;
    EXPECT_FLOAT_EQ(icons[1].aspect, 3.0f);
    EXPECT_FLOAT_EQ(icons[1].sizeU, tall / 256);

    std::vector<textureInfo> none;
    // An atlas size of 0 yields no icons at all.
    GLIconTextObject::convertUserIconList({placement(0, 0, 4, 4)}, 0, none);
    EXPECT_TRUE(none.empty());
}

TEST(GLIconTextObjectTest, ApplicationLabelTakesItsAtlasesAndDropsThemWhenEmptied) {
    std::vector<K7DataIu1> textImages = images(64, 64);
    std::vector<_TextAtlasInfo> textList = {placement(1, 1, 50, 20)};
    std::vector<K7DataIu1> iconImages = images(32, 16);
    std::vector<_TextAtlasInfo> iconList = {placement(1, 1, 10, 10), placement(12, 1, 10, 10)};
    const double position[2] = {5000, 6000};

    GLIconTextObject object;
    // The label keeps pointers into the records' own sample buffers, as the pointer comparisons
    // below check. The atlas sizes come from the image widths, 64 and 32.
    ASSERT_TRUE(object.initialize("pin", 3.0f, position, &textImages, &textList, 4, &iconList,
                                  &iconImages, 30.0f, true, 1.0f));
    EXPECT_TRUE(object.isUserObject());
    EXPECT_EQ(object.getId(), "pin");
    EXPECT_EQ(object.getUserOriginalVertices(), (std::vector<double>{5000, 6000}));
    EXPECT_EQ(object.getTextAtlasInfo().size(), 1u);
    EXPECT_EQ(object.getTextAtlasPixels(), textImages[0].editContents().samples.data());
    EXPECT_EQ(object.getTextAtlasSize(), 64);
    EXPECT_EQ(object.getIconAtlasPixels(), iconImages[0].editContents().samples.data());
    EXPECT_EQ(object.getIconAtlasSize(), 32);
    EXPECT_EQ(object.getUserIconList().size(), 2u);
    EXPECT_EQ(object.getAngle(), 30.0f);
    EXPECT_EQ(object.getTextPosition(), 4);

    // The controller frees the old buffers when it replaces them: nothing
    // may point into them afterwards.
    std::vector<K7DataIu1> noImages;
    std::vector<_TextAtlasInfo> noList;
    object.updateUserIcon(&noImages, &noList);
    EXPECT_EQ(object.getIconAtlasPixels(), nullptr);
    EXPECT_EQ(object.getIconAtlasSize(), 0);
    EXPECT_TRUE(object.getUserIconList().empty());
    object.updateUserText(&noImages, &noList);
    EXPECT_EQ(object.getTextAtlasPixels(), nullptr);
    EXPECT_TRUE(object.getTextAtlasInfo().empty());
}

TEST(GLIconTextObjectTest, NonSquareTextAtlasIsNotUsedAsTexture) {
    std::vector<K7DataIu1> textImages = images(64, 32);
    std::vector<_TextAtlasInfo> textList = {placement(1, 1, 50, 20)};
    GLIconTextObject object;
    // A 64 x 32 text image keeps its placement list but gives no pixel pointer.
    object.updateUserText(&textImages, &textList);
    EXPECT_EQ(object.getTextAtlasInfo().size(), 1u);
    EXPECT_EQ(object.getTextAtlasPixels(), nullptr);
}

TEST(GLIconTextObjectTest, InitializeWithoutASingleElementListChangesNothingElse) {
    std::vector<_TextAtlasInfo> two = {placement(0, 0, 1, 1), placement(2, 2, 1, 1)};
    const double position[2] = {1, 2};
    GLIconTextObject object;
    // A two-element list fails initialisation. By then only the user-object flag has been set; the
    // id, z index, visibility and original vertices keep their defaults.
    EXPECT_FALSE(object.initialize("mine", 9.0f, position, nullptr, &two, 1, nullptr, nullptr,
                                   5.0f, false, 2.0f));
    EXPECT_TRUE(object.isUserObject());
    EXPECT_TRUE(object.getId().empty());
    EXPECT_EQ(object.getZindex(), 0.0f);
    EXPECT_TRUE(object.getVisibleFlag());
    EXPECT_TRUE(object.getUserOriginalVertices().empty());
}
