/*
 * Fills triangles in one uniform colour, pairing the shared flat vertex part with a colour-only
 * fragment program.
 */
#include "PolygonShader.h"

namespace qiv {

namespace {

const char* const kFragmentSource =
    "precision highp float;uniform vec4 vColor;void main() {"
    "  gl_FragColor = vec4(vColor.rgba);}";

}  // namespace

PolygonShader::PolygonShader()
    : ColoredShader(kFlatVertexMain, kFragmentSource, UNIFORM_COLOR, "vColor") {
    buildInConstructor();
}

}  // namespace qiv
