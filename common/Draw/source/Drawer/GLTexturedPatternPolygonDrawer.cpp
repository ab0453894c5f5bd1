/*
 * Fills areas with an atlas icon repeated across the ground. Each draw first recomputes the
 * pattern coordinates of every vertex from the current camera height and pixel factor. It then
 * binds the atlas texture on the chosen unit and passes the tile size and offset to the program.
 */
#include "GLTexturedPatternPolygonDrawer.h"

namespace qiv {

namespace {

// World units per screen pixel at zero tilt are 2 x camera height / (this x
// pixel factor); the inverse of the projection's scale.
const double kPlaneScale = 1500.0;

}  // namespace

bool GLTexturedPatternPolygonDrawer::initialize() {
    return adoptProgram(m_program);
}

void GLTexturedPatternPolygonDrawer::setTextureInfo(const textureInfo& info) {
    m_textureInfo = info;
    // A negative texture becomes 0 and a unit below GL_TEXTURE0 becomes GL_TEXTURE0, so the
    // sampler index taken at draw time is never negative.
    m_texture = info.texture < 0 ? 0 : static_cast<GLuint>(info.texture);
    m_textureUnit =
        info.unit >= static_cast<int>(GL_TEXTURE0) ? static_cast<GLenum>(info.unit) : GL_TEXTURE0;
}

bool GLTexturedPatternPolygonDrawer::draw() {
    if (!m_program) {
        return false;
    }
    // This is recomputed on every draw because the repeat length follows the camera height.
    computePatternCoordinates();
    DrawCall call{*m_program, "GLTexturedPatternPolygonDrawer::draw"};
    call.blendSource = GL_SRC_ALPHA;
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()},
                       {m_program->getUVID(), 2, 8, m_patternCoordinates.data()}};
    call.uniforms = [this] {
        glUniform1i(m_program->getSampler(), static_cast<GLint>(m_textureUnit - GL_TEXTURE0));
        glUniform2f(m_program->getTileSizeID(), m_textureInfo.sizeU, m_textureInfo.sizeV);
        glUniform2f(m_program->getTileOffsetID(), m_textureInfo.offsetU, m_textureInfo.offsetV);
    };
    call.textureUnit = m_textureUnit;
    call.texture = m_texture;
    call.count = clientVertexCount();
    return run(call);
}

void GLTexturedPatternPolygonDrawer::computePatternCoordinates() {
    const double repeat[2] = {repeatLength(0), repeatLength(1)};
    const size_t vertices = m_vertexArray.size() / 3;
    m_patternCoordinates.assign(vertices * 2, 0.0f);
    for (size_t v = 0; v < vertices; ++v) {
        for (int axis = 0; axis < 2; ++axis) {
            // A zero repeat (no positive pixel factor) leaves the coordinate at 0 instead of
            // dividing by zero.
            if (repeat[axis] > 0.0) {
                m_patternCoordinates[v * 2 + axis] =
                    static_cast<float>(m_vertexArray[v * 3 + axis] / repeat[axis]);
            }
        }
    }
}

double GLTexturedPatternPolygonDrawer::repeatLength(int axis) const {
    if (!(m_pixelFactor > 0.0)) {
        return 0.0;
    }
    // Example: camera height 1500, pixel factor 1, icon size 32 and scale 1 give 2 x 1500 / 1500 =
    // 2 units per pixel and a repeat of 64, so a vertex at x 128 gets pattern coordinate 2.
    const double unitsPerPixel = 2.0 * m_camera.z / (kPlaneScale * m_pixelFactor);
    return m_textureInfo.iconSize * unitsPerPixel * m_patternScale[axis];
}

}  // namespace qiv
