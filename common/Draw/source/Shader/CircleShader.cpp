#include "CircleShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "attribute vec4 aColor;varying vec4 vColor;void main() { vColor = aColor;"
    "  gl_Position = uPMatrix * rotatedPosition(vPosition);"
    "  gl_Position.z = zIndexDepth(gl_Position.w);}";

const char* const kFragmentSource =
    "precision highp float; varying vec4 vColor;void main() {  gl_FragColor = vColor;}";

}  // namespace

CircleShader::CircleShader() : ColoredShader(kVertexMain, kFragmentSource, VERTEX_COLOR, "aColor") {
    buildInConstructor();
}

}  // namespace qiv
