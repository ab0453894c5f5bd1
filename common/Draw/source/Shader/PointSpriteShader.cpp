/*
 * Draws textured point sprites. Their position comes from the shared sprite preamble and their
 * size from pointSize, and the fragment part turns each texture lookup about the sprite's centre.
 * The location lookups follow the WITH_SPRITE build and run even when it fails; pointSize and
 * pixelOffset are looked up as attributes.
 */
#include "PointSpriteShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "void main() { gl_Position = spritePosition(); gl_PointSize = pointSize;}";

// The centre (0.5, 0.5) maps to itself, and a quarter turn sends the corner offset (0.5, 0.5) to
// (-0.5, 0.5), that is texture coordinate (0, 1); texels with alpha 0 are discarded.
const char* const kFragmentSource =
    "precision mediump float;uniform sampler2D sampler;uniform mat4 uRotMatrix;void main() {"
    "vec2 offsetCoord = gl_PointCoord - vec2(0.5,0.5);"
    "vec2 rotateCoord = (uRotMatrix * vec4(offsetCoord,0,1)).xy;"
    " vec2 texCoord  = rotateCoord + vec2(0.5, 0.5);vec4 color = texture2D(sampler,texCoord);"
    "if(color.a != 0.0) gl_FragColor = color;else discard;}";

}  // namespace

PointSpriteShader::PointSpriteShader() {
    buildInConstructor();
}

bool PointSpriteShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, WITH_SPRITE);
    lookUpPointSpriteLocations();
    return built;
}

void PointSpriteShader::lookUpPointSpriteLocations() {
    lookUpAttributes({{"pointSize", &m_pointSize}, {"pixelOffset", &m_pixelOffset}});
    lookUpUniforms({{"sampler", &m_sampler},
                    {"uRotMatrix", &m_modelRotateMatrix},
                    {"uwindowSize", &m_windowSize}});
}

}  // namespace qiv
