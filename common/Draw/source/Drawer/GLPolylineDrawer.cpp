/*
 * Draws indexed GL lines of one colour, reading three floats per vertex, and sets glLineWidth in
 * the same step as the colour uniform.
 */
#include "GLPolylineDrawer.h"

namespace qiv {

bool GLPolylineDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLPolylineDrawer::draw() {
    // With three floats per vertex, every index must be below the float count divided by 3.
    if (!m_program || !m_color || !indicesBelow(m_vertexArray.size() / 3)) {
        return false;
    }
    DrawCall call{*m_program, "GLPolylineDrawer::draw"};
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()}};
    call.uniforms = [this] {
        glUniform4fv(m_program->getColorID(), 1, m_color.get());
        glLineWidth(m_lineWidth);
    };
    call.indices = &m_indexArray;
    return run(call);
}

}  // namespace qiv
