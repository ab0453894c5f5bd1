/*
 * Draws polygons textured by the per-vertex aTexCoord and placed by the view and z-index depth.
 * uAlpha scales the sampled colour, and the locations are looked up after the WITH_DEPTH build.
 */
#include "TexturedPolygonShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "attribute vec2 aTexCoord;varying vec2 texCoordVarying;void main() {"
    "  gl_Position = uPMatrix * rotatedPosition(vPosition);"
    "  gl_Position.z = zIndexDepth(gl_Position.w);  texCoordVarying = aTexCoord;}";

// uAlpha multiplies all four channels, so 0.5 halves the colour as well as the alpha.
const char* const kFragmentSource =
    "precision highp float;uniform sampler2D sampler;varying vec2 texCoordVarying;"
    "uniform float uAlpha;void main() {"
    "gl_FragColor = texture2D(sampler,texCoordVarying) * uAlpha;}";

}  // namespace

TexturedPolygonShader::TexturedPolygonShader() {
    buildInConstructor();
}

bool TexturedPolygonShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, WITH_DEPTH);
    m_textureCoord = attributeLocation("aTexCoord");
    lookUpUniforms({{"sampler", &m_sampler}, {"uAlpha", &m_alpha}});
    return built;
}

}  // namespace qiv
