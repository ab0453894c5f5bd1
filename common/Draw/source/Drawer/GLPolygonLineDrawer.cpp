/*
 * Feeds the line program per-vertex positions, extrude vectors and sides, with the projection,
 * width, blur, colour and scale as uniforms, then draws the index array. Before any GL call, draw
 * checks every index against the shortest of the three arrays.
 */
#include "GLPolygonLineDrawer.h"

#include <algorithm>

namespace qiv {

bool GLPolygonLineDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLPolygonLineDrawer::draw() {
    // For example, 30 position floats (10 vertices), 16 extrude floats (8) and 20 side floats (10)
    // give 8, so any index of 8 or more stops the draw.
    if (!m_program || !m_color || !indicesBelow(fedVertices())) {
        return false;
    }
    DrawCall call{*m_program, "GLPolygonLineDrawer::draw"};
    call.blendSource = GL_SRC_ALPHA;
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()},
                       {m_program->getExtrudeID(), 2, 8, m_extrude.data()},
                       {m_program->getNormalID(), 2, 8, m_normal.data()}};
    call.uniforms = [this] {
        glUniformMatrix4fv(m_program->getExMatrixID(), 1, GL_FALSE, m_view.projection().data());
        glUniform2fv(m_program->getLineWidthID(), 1, m_lineWidth.data());
        glUniform2f(m_program->getDashArrayID(), 0.0f, 0.0f);
        glUniform4fv(m_program->getColorID(), 1, m_color.get());
        glUniform1f(m_program->getBlurID(), m_blur);
        glUniform1f(m_program->getScaleID(), m_scale);
    };
    call.indices = &m_indexArray;
    return run(call);
}

size_t GLPolygonLineDrawer::fedVertices() const {
    return std::min({m_vertexArray.size() / 3, m_extrude.size() / 2, m_normal.size() / 2});
}

}  // namespace qiv
