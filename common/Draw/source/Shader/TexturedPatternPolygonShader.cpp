/*
 * Fills polygons with a tile that repeats across the texture. The vertex part places vertices by
 * the view and z-index depth and passes the per-vertex uv through; the fragment part wraps uv into
 * one tile.
 */
#include "TexturedPatternPolygonShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "attribute vec2 uv;varying vec2 tileUV;void main() {"
    "  gl_Position = uPMatrix * rotatedPosition(vPosition);"
    "  gl_Position.z = zIndexDepth(gl_Position.w);  tileUV = uv;}";

const char* const kFragmentSource =
    "precision highp float;uniform sampler2D sampler;uniform vec2 tileSize;"
    "uniform vec2 tileOffset;varying vec2 tileUV;void main() {"
    "  vec2 coord = tileOffset + (tileSize * fract(tileUV)); coord.y = tileUV.y;"
    "  gl_FragColor = texture2D( sampler, coord);}";

}  // namespace

TexturedPatternPolygonShader::TexturedPatternPolygonShader() {
    buildInConstructor();
}

bool TexturedPatternPolygonShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, WITH_DEPTH);
    m_uv = attributeLocation("uv");
    lookUpUniforms(
        {{"tileSize", &m_tileSize}, {"tileOffset", &m_tileOffset}, {"sampler", &m_sampler}});
    return built;
}

}  // namespace qiv
