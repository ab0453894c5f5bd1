#ifndef TOLKMAPS_DRAW_POINTOBJECTDATA_H
#define TOLKMAPS_DRAW_POINTOBJECTDATA_H

#include <cstddef>

namespace qiv {

// One sprite (an icon or a label text) as the label organizer lays it out
// (56 bytes). The vertex buffer holds each record six times, once per corner
// of the two triangles that cover the sprite's image; the atlas program
// reads the fields up to `angle`, and `corner`, at the byte offsets checked
// below.
struct PointObjectData {
    float x = 0.0f;  // position relative to the frame origin
    float y = 0.0f;
    float z = 0.0f;
    float textureSizeU = 0.0f;  // side of the sprite square as a share of the atlas width
    float textureSizeV = 0.0f;  // the same side as a share of the atlas height
    float pointSize = 0.0f;     // sprite side in screen pixels
    float pixelOffsetX = 0.0f;  // screen pixels, y downward
    float pixelOffsetY = 0.0f;
    float textureOffsetU = 0.0f;  // top-left of the sprite square on the atlas, shares of width and height
    float textureOffsetV = 0.0f;
    float aspect = 0.0f;  // height / width of the image inside the square
    float angle = 0.0f;   // degrees
    // In the vertex buffer: 0 to 3, left-top, right-top, left-bottom, right-bottom.
    float corner = 0.0f;
    float atlasSize = 0.0f;  // the atlas's larger side in pixels
};

static_assert(sizeof(PointObjectData) == 56, "PointObjectData is uploaded as 56 bytes");
static_assert(offsetof(PointObjectData, textureSizeU) == 12, "TextureCoordPointSize at 12");
static_assert(offsetof(PointObjectData, pointSize) == 20, "pointSize at 20");
static_assert(offsetof(PointObjectData, pixelOffsetX) == 24, "pixelOffset at 24");
static_assert(offsetof(PointObjectData, textureOffsetU) == 32, "TextureCoordIn at 32");
static_assert(offsetof(PointObjectData, aspect) == 40, "aAspect at 40");
static_assert(offsetof(PointObjectData, angle) == 44, "azAngle at 44");
static_assert(offsetof(PointObjectData, corner) == 48, "aCorner at 48");

}  // namespace qiv

#endif
