/*
 * Draws positions in one uniform colour "vColor", pairing the shared flat vertex part with a
 * mediump colour-only fragment program.
 */
#include "PolylineShader.h"

namespace qiv {

namespace {

const char* const kFragmentSource =
    "precision mediump float;uniform vec4 vColor;void main() {  gl_FragColor = vColor;}";

}  // namespace

PolylineShader::PolylineShader()
    : ColoredShader(kFlatVertexMain, kFragmentSource, UNIFORM_COLOR, "vColor") {
    buildInConstructor();
}

}  // namespace qiv
