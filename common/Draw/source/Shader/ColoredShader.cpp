/*
 * Builds a program from a vertex part and a fragment source, both kept only as pointers, then
 * fetches one colour location, as a uniform or a per-vertex attribute depending on the colour
 * source. The location lookup runs even when the build fails, and the result reports only the
 * build.
 */
#include "ColoredShader.h"

namespace qiv {

const char* const ColoredShader::kFlatVertexMain =
    "void main() {  gl_Position = uPMatrix * rotatedPosition(vPosition);"
    "  gl_Position.z = zIndexDepth(gl_Position.w);}";

ColoredShader::ColoredShader(const char* vertexMain, const char* fragmentSource, ColorSource source,
                             const char* colorName)
    : m_vertexMain(vertexMain),
      m_fragmentSource(fragmentSource),
      m_colorSource(source),
      m_colorName(colorName) {}

bool ColoredShader::initializeProgram() {
    const bool built = buildProgram(m_vertexMain, m_fragmentSource, WITH_DEPTH);
    m_color = m_colorSource == UNIFORM_COLOR ? uniformLocation(m_colorName)
                                             : attributeLocation(m_colorName);
    return built;
}

}  // namespace qiv
