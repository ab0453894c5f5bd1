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
    call.blendSource = GL_SRC_ALPHA;
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()}};
    call.uniforms = [this] { glUniform4fv(m_program->getColorID(), 1, m_color.get()); };
    call.count = clientVertexCount();
    return run(call);
}

}  // namespace qiv
