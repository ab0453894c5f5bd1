#include "GLPolygonDrawer.h"

namespace qiv {

bool GLPolygonDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLPolygonDrawer::draw() {
    if (!m_program || !m_color) {
        return false;
    }
    DrawCall call{*m_program, "GLPolygonDrawer::draw"};
    // An opaque colour covers what lies under it: writing it without
    // blending spares reading the pixels back.
    call.blendSource = m_color.get()[3] < 1.0f ? GL_SRC_ALPHA : GL_NONE;
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()}};
    call.uniforms = [this] { glUniform4fv(m_program->getColorID(), 1, m_color.get()); };
    call.count = clientVertexCount();
    return run(call);
}

}  // namespace qiv
