/*
 * Draws the join sprites from client arrays with the drawer's own uniforms. It also keeps a tilt
 * vector, which updateView derives after the base view is computed.
 */
#include "GLLineJoinDrawer.h"

#include <algorithm>
#include <cmath>

namespace qiv {

namespace {

const double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

bool GLLineJoinDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLLineJoinDrawer::draw() {
    // Only vertices with both a position and a join factor count: 10 floats and 5 factors give 3,
    // and any index of 3 or more refuses the draw.
    const size_t fed = std::min(m_vertexArray.size() / 3, m_joinFactor.size());
    if (!m_program || !m_color || !indicesBelow(fed)) {
        return false;
    }
    DrawCall call{*m_program, "GLLineJoinDrawer::draw"};
    call.locks = false;
    call.blendSource = GL_SRC_ALPHA;
    // Depth testing is neither switched on nor off for this draw.
    call.depth = Depth::KEPT;
    call.attributes = {{m_program->getPositionID(), 3, 12, m_vertexArray.data()},
                       {m_program->getZFactorID(), 1, 4, m_joinFactor.data()}};
    call.uniforms = [this] {
        glUniform2fv(m_program->getLineWidthID(), 1, m_lineWidth.data());
        glUniform1f(m_program->getPointSizeID(), m_pointSize);
        // Half the window size: 800 by 600 gives (400, 300).
        glUniform2f(m_program->getWindowID(), 0.5f * static_cast<float>(m_windowWidth),
                    0.5f * static_cast<float>(m_windowHeight));
        glUniform4fv(m_program->getTiltMatrixID(), 1, m_tiltVector.data());
        glUniform4fv(m_program->getColorID(), 1, m_color.get());
    };
    call.indices = &m_indexArray;
    return run(call);
}

void GLLineJoinDrawer::updateView() {
    GLObjectDrawer::updateView();
    // A tilt value of -60 gives (1, 0.5, -0.866, 1).
    const double tilt = m_tiltValue * kRadiansPerDegree;
    m_tiltVector = {1.0f, static_cast<float>(std::cos(tilt)), static_cast<float>(std::sin(tilt)),
                    1.0f};
}

}  // namespace qiv
