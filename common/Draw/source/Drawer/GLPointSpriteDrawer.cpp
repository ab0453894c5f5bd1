/*
 * Draws a single sprite from one client position, with constant size and offset attributes. It
 * also provides spriteCall, the shared setup that the atlas drawer builds on, and stores the
 * texture unit number and model rotation for both.
 */
#include "GLPointSpriteDrawer.h"

#include "Matrix4.h"
#include "textureInfo.h"

namespace qiv {

namespace {

const unsigned kHighestOwnUnit = 5;
const GLenum kSingleSpriteUnit = GL_TEXTURE0 + TextureUnits::kOwnTexture;

}  // namespace

bool GLPointSpriteDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLPointSpriteDrawer::draw() {
    if (!m_program || !m_vertices) {
        return false;
    }
    // Without a pixel offset the sprite is drawn unmoved.
    static const float kNoOffset[2] = {0.0f, 0.0f};
    // The single sprite always samples kSingleSpriteUnit; the unit number only serves the atlas
    // drawer through getTextureUnitNo.
    DrawCall call = spriteCall(*m_program, "GLPointSpriteDrawer::draw", kSingleSpriteUnit);
    call.blendSource = GL_SRC_ALPHA;
    // Size and offset are constant attributes, one value for the single vertex, so they need no
    // stride.
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertices.get()},
                       {m_program->getPointSizeID(), 1, 0, &m_pointSize, true},
                       {m_program->getPixelOffsetID(), 2, 0,
                        m_pixelOffset ? m_pixelOffset.get() : kNoOffset, true}};
    call.count = 1;
    return run(call);
}

GLenum GLPointSpriteDrawer::getTextureUnitNo() const {
    // Unit numbers 0 to 5 map to GL_TEXTURE0 + n and anything above to GL_TEXTURE6: 2 gives
    // GL_TEXTURE2, 9 gives GL_TEXTURE6.
    if (m_textureUnit > kHighestOwnUnit) {
        return GL_TEXTURE6;
    }
    return GL_TEXTURE0 + m_textureUnit;
}

void GLPointSpriteDrawer::setModelRotationZAngle(float degrees) {
    // Each setter replaces the whole rotation, so a z rotation and an x rotation do not combine.
    m_modelRotation = Matrix4::rotationZ(degrees).toFloats();
}

void GLPointSpriteDrawer::setModelRotationXAngle(float degrees) {
    m_modelRotation = Matrix4::rotationX(degrees).toFloats();
}

GLObjectDrawer::DrawCall GLPointSpriteDrawer::spriteCall(const PointSpriteShader& program,
                                                         const char* name, GLenum unit) const {
    DrawCall call{program, name};
    call.locks = false;
    call.depth = Depth::OFF;
    // The lambda holds `program` by reference, so the call must run while the program lives, as
    // both draws do at once.
    call.uniforms = [this, &program, unit] {
        glUniformMatrix4fv(program.getModelRotateMatrixID(), 1, GL_FALSE, m_modelRotation.data());
        glUniform2f(program.getWindowSizeID(), static_cast<float>(m_windowWidth),
                    static_cast<float>(m_windowHeight));
        // The sampler takes the unit's index: GL_TEXTURE0 + 4 uploads 4.
        glUniform1i(program.getSampler(), static_cast<GLint>(unit - GL_TEXTURE0));
    };
    call.textureUnit = unit;
    call.texture = m_texture;
    return call;
}

}  // namespace qiv
