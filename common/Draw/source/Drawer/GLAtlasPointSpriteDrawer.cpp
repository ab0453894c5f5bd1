/*
 * Builds the atlas sprite draw on the sprite call of the point-sprite base. Interleaved
 * PointObjectData records in the vertex buffer feed eight attributes, and the whole buffer is
 * drawn as triangles in one call.
 */
#include "GLAtlasPointSpriteDrawer.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "TextureAtlasBuffer.h"

namespace qiv {

namespace {

// Every attribute reads from the same interleaved record, so each stride is the whole record and
// offsetof picks the field.
const GLsizei kStride = sizeof(PointObjectData);

}  // namespace

bool GLAtlasPointSpriteDrawer::initialize() {
    return adoptProgram(m_atlasProgram);
}

bool GLAtlasPointSpriteDrawer::draw() {
    if (!m_atlasProgram || m_vertexBuffer == 0) {
        return false;
    }
    const AtlasPointSpriteShader& p = *m_atlasProgram;
    DrawCall call = spriteCall(p, "GLAtlasPointSpriteDrawer::draw", getTextureUnitNo());
    // The atlas holds premultiplied colours.
    call.blendSource = GL_ONE;
    call.buffer = m_vertexBuffer;
    call.recordSize = sizeof(PointObjectData);
    call.attributes = {
        {p.getPositionID(), 3, kStride, bufferField(offsetof(PointObjectData, x))},
        {p.getTextureCoordPointSizeID(), 2, kStride,
         bufferField(offsetof(PointObjectData, textureSizeU))},
        {p.getPointSizeID(), 1, kStride, bufferField(offsetof(PointObjectData, pointSize))},
        {p.getPixelOffsetID(), 2, kStride, bufferField(offsetof(PointObjectData, pixelOffsetX))},
        {p.getTextureCoordID(), 2, kStride, bufferField(offsetof(PointObjectData, textureOffsetU))},
        {p.getAspectID(), 1, kStride, bufferField(offsetof(PointObjectData, aspect))},
        {p.getAngleID(), 1, kStride, bufferField(offsetof(PointObjectData, angle))},
        {p.getCornerID(), 1, kStride, bufferField(offsetof(PointObjectData, corner))}};
    call.mode = GL_TRIANGLES;
    // Six vertices per sprite: a point size of 3.7 gives 3 sprites, so 18 vertices. Issue then
    // caps the count at the records the bound buffer holds.
    call.count = spriteCount() * TextureAtlasBuffer::kVerticesPerSprite;
    return run(call);
}

GLsizei GLAtlasPointSpriteDrawer::spriteCount() const {
    // The negated test also turns NaN, zero and negative sizes into no sprites.
    if (!(m_pointSize > 0.0f)) {
        return 0;
    }
    // Holding the count to max / kVerticesPerSprite keeps the multiplication in draw from
    // overflowing GLsizei.
    const double most =
        std::numeric_limits<GLsizei>::max() / TextureAtlasBuffer::kVerticesPerSprite;
    return static_cast<GLsizei>(std::min(static_cast<double>(m_pointSize), most));
}

}  // namespace qiv
