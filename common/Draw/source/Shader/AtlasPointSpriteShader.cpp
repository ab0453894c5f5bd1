#include "AtlasPointSpriteShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
// A sprite is the square of side "pointSize" pixels around its position; of
// it, the image's rectangle (its aspect, shrunk by sqrt(2) so that it fits
// the square turned any way) is shown, turned by "azAngle". Each vertex is
// one corner of that rectangle ("aCorner" 0 to 3: left-top, right-top,
// left-bottom, right-bottom), so only the image's own pixels are shaded.
// The square's side is a different share of an atlas's width and height
// when the atlas is not square: the corner is turned in shares of the side.
const char* const kVertexMain =
    "attribute vec2 TextureCoordIn;attribute vec2 TextureCoordPointSize;"
    "attribute float aAspect;attribute float azAngle;attribute float aCorner;"
    "varying vec2 TextureCoord;void main() {"
    " vec2 square = TextureCoordPointSize; vec2 image = square;"
    " if (aAspect > 1.0) image.x /= aAspect; else if (aAspect < 1.0) image.y *= aAspect;"
    " vec2 side = vec2(mod(aCorner, 2.0), step(2.0, aCorner)) * 2.0 - 1.0;"
    " vec2 fromCentre = side * image / (2.0 * sqrt(2.0));"
    " float turn = radians(azAngle); float c = cos(turn); float s = sin(turn);"
    " vec2 corner = fromCentre / square;"
    " vec2 onSquare = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);"
    " vec2 screenConvert = vec2(2.0 / uwindowSize.x, -2.0 / uwindowSize.y);"
    " gl_Position = spritePosition() + vec4(onSquare * pointSize * screenConvert, 0.0, 0.0);"
    " TextureCoord = TextureCoordIn + square / 2.0 + fromCentre;}";

// A texel of alpha 0 leaves the pixel as it is under the sprites' blending
// (one, one minus source alpha), so none is discarded: a shader that may
// discard is slower on software rasterizers.
const char* const kFragmentSource =
    "precision highp float;uniform sampler2D sampler;uniform mat4 uRotMatrix;"
    "varying mediump vec2 TextureCoord;void main() {"
    "mediump vec4 color = texture2D(sampler, TextureCoord);"
    "gl_FragColor = color*color.a;}";

}  // namespace

// Builds the atlas program at once; the point-sprite base builds nothing.
AtlasPointSpriteShader::AtlasPointSpriteShader() : PointSpriteShader(NoBuild{}) {
    buildInConstructor();
}

bool AtlasPointSpriteShader::initializeProgram() {
    const bool built = buildProgram(kVertexMain, kFragmentSource, WITH_SPRITE);
    lookUpPointSpriteLocations();
    lookUpAttributes({{"TextureCoordIn", &m_textureCoord},
                      {"azAngle", &m_angle},
                      {"TextureCoordPointSize", &m_textureCoordPointSize},
                      {"aAspect", &m_aspect},
                      {"aCorner", &m_corner}});
    return built;
}

}  // namespace qiv
