/*
 * Draws ground overlay triangles straight from a vertex buffer. Position and texture coordinate
 * are read out of each interleaved PolygonTextureData record by field offset, and the texture is
 * bound on the unit kept for a drawer's own texture.
 */
#include "GLTexturedPolygonDrawer.h"

#include <algorithm>
#include <cstddef>

#include "textureInfo.h"

namespace qiv {

namespace {

const GLsizei kStride = sizeof(PolygonTextureData);

}  // namespace

bool GLTexturedPolygonDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLTexturedPolygonDrawer::draw() {
    if (!m_program || m_vertexBuffer == 0) {
        return false;
    }
    DrawCall call =
        bufferCall(*m_program, "GLTexturedPolygonDrawer::draw", sizeof(PolygonTextureData));
    call.attributes = {
        {m_program->getPositionID(), 3, kStride, bufferField(offsetof(PolygonTextureData, x))},
        {m_program->getTextureCoordID(), 2, kStride, bufferField(offsetof(PolygonTextureData, s))}};
    call.uniforms = [this] {
        glUniform1f(m_program->getAlphaID(), m_alpha);
        glUniform1i(m_program->getSampler(), TextureUnits::kOwnTexture);
    };
    call.textureUnit = GL_TEXTURE0 + TextureUnits::kOwnTexture;
    // kNoTexture binds 0, so the draw runs with no texture rather than with that value as a name.
    call.texture = m_texture == TextureUnits::kNoTexture ? 0 : m_texture;
    return run(call);
}

}  // namespace qiv
