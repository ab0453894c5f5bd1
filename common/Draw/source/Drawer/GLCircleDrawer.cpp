/*
 * Draws PolygonData records from the vertex buffer through bufferCall. The primitive is left to
 * the drawer's draw mode, and depth is tested unless the drawer turns that off.
 */
#include "GLCircleDrawer.h"

#include <algorithm>
#include <cstddef>

namespace qiv {

namespace {

const GLsizei kStride = sizeof(PolygonData);

}  // namespace

bool GLCircleDrawer::initialize() {
    return adoptProgram(m_program);
}

bool GLCircleDrawer::draw() {
    if (!m_program || m_vertexBuffer == 0) {
        return false;
    }
    DrawCall call = bufferCall(*m_program, "GLCircleDrawer::draw", sizeof(PolygonData));
    call.attributes = {
        {m_program->getPositionID(), 3, kStride, bufferField(offsetof(PolygonData, x))},
        {m_program->getColorID(), 4, kStride, bufferField(offsetof(PolygonData, r))}};
    return run(call);
}

}  // namespace qiv
