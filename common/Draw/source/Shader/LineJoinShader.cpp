/*
 * Draws round line joins as GL points. The vertex part places each point through the view with w
 * forced to 1 and sizes it as pointSize times the per-vertex zFactor. The fragment part paints
 * every point fragment inside the inscribed circle in uColor. initializeProgram builds with
 * VIEW_ONLY, then looks up the zFactor attribute and six uniforms.
 */
#include "LineJoinShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "uniform vec2 uWindow;attribute float zFactor;uniform float pointSize;uniform float uZIndex;"
    "varying vec2 v_pos;varying vec2 vWindow;void main() {"
    " gl_Position = uPMatrix * rotatedPosition(vec4(vPosition.xyz, 1.0));"
    " v_pos = (gl_Position.xy + 1.0) * uWindow; vWindow = vec2(gl_Position.w, uWindow.y);"
    " gl_PointSize = pointSize * zFactor;}";

// n.xy maps gl_PointCoord from 0..1 to -1..1, so n.z is 1 minus the squared radius; e.g. the
// corner (1, 1) gives 1 - 2 = -1 and is discarded, while the centre gives 1 and is kept.
const char* const kFragmentSource =
    "precision mediump float;uniform vec4 uColor;uniform vec2 ulineWidth;"
    "uniform vec4 uTiltMatrix;varying vec2 v_pos;varying vec2 vWindow;void main() {"
    "float dist = length(v_pos - gl_FragCoord.xy);"
    "float alpha = clamp(min(dist - (ulineWidth.t - 1.0), ulineWidth.s - dist),0.0,1.0);"
    "vec3 n;n.xy = gl_PointCoord * 2.0 - 1.0;n.z = 1.0 - dot(n.xy, n.xy);"
    "if (n.z < 0.0) discard;vec4 k;k = vec4(gl_PointCoord * 2.0 - 1.0, 0.0, 1.0);vec4 tiltPt;"
    "tiltPt = uTiltMatrix * k;tiltPt.z = 1.0 - dot(tiltPt.xy, tiltPt.xy);"
    "  gl_FragColor = uColor;}";

}  // namespace

LineJoinShader::LineJoinShader() {
    buildInConstructor();
}

bool LineJoinShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, VIEW_ONLY);
    m_zFactor = attributeLocation("zFactor");
    lookUpUniforms({{"uColor", &m_color},
                    {"uLineWidth", &m_lineWidth},
                    {"pointSize", &m_pointSize},
                    {"uTiltMatrix", &m_tiltMatrix},
                    {"uWindow", &m_window},
                    {"uZIndex", &m_zIndex}});
    return built;
}

}  // namespace qiv
