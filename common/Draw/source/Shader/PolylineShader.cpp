#include "PolylineShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "void main() {  gl_Position = uPMatrix * rotatedPosition(vPosition);"
    "  gl_Position.z = zIndexDepth(gl_Position.w);}";

const char* const kFragmentSource =
    "precision mediump float;uniform vec4 vColor;void main() {  gl_FragColor = vColor;}";

}  // namespace

PolylineShader::PolylineShader()
    : ColoredShader(kVertexMain, kFragmentSource, UNIFORM_COLOR, "vColor") {
    buildInConstructor();
}

}  // namespace qiv
