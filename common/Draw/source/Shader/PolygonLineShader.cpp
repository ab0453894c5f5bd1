/*
 * Draws thick lines as extruded triangles. Each vertex is pushed off the line by vExtrude times
 * four times the line width, turned by uMVMatrix, then projected with the view and z-index depth.
 * aNormal.y is mapped to its sign around 0.5, so the fragment part can fade the edge over blur.
 */
#include "PolygonLineShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "uniform mat4 uExMatrix;uniform float uScale;attribute vec2 vExtrude;attribute vec2 aNormal;"
    "attribute float linesofar;uniform vec2 vLineWidth;varying vec2 vnormal;varying float "
    "vlinesofar;"
    "varying vec2 LineWidth;varying vec4 vdis;varying float vDepth;void main() {"
    " vec2 normal = aNormal; normal.y = sign(aNormal.y - 0.5); vnormal = normal;"
    " vec4 dist = vec4(vLineWidth.s * vExtrude * 4.0, 0.0, 0.0);"
    " vec4 rotdist = uMVMatrix * dist;vdis = dist;"
    " gl_Position = uPMatrix * (rotatedPosition(vPosition) + rotdist);vDepth = gl_Position.z;"
    " gl_Position.z = zIndexDepth(gl_Position.w);vlinesofar = linesofar;LineWidth = vLineWidth;}";

const char* const kFragmentSource =
    "precision highp float;uniform float blur;uniform vec2 u_dasharray;uniform vec4 vColor;"
    "varying vec2 vnormal;varying float vlinesofar;varying vec2 LineWidth;varying vec4 vdis;"
    "varying float vDepth;void main() {float dist = length(vnormal) * LineWidth.s;"
    "float alpha = clamp( (LineWidth.s - dist) / blur, 0.0, 1.0);"
    " if ( alpha == 0.0)   discard;        gl_FragColor = vec4(vColor.rgb,vColor.a * alpha);}";

}  // namespace

PolygonLineShader::PolygonLineShader() {
    buildInConstructor();
}

bool PolygonLineShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, WITH_DEPTH);
    lookUpAttributes(
        {{"vExtrude", &m_extrude}, {"aNormal", &m_normal}, {"linesofar", &m_lineSofar}});
    lookUpUniforms({{"vColor", &m_color},
                    {"uExMatrix", &m_exMatrix},
                    {"vLineWidth", &m_lineWidth},
                    {"u_dasharray", &m_dashArray},
                    {"blur", &m_blur},
                    {"uScale", &m_scale}});
    return built;
}

}  // namespace qiv
