#include "AtlasPointSpriteShader.h"

namespace qiv {

namespace {

// The program's own part of the vertex source, after the shared preamble.
const char* const kVertexMain =
    "uniform mat4 uRotMatrix;attribute vec2 TextureCoordIn;attribute vec2 TextureCoordPointSize;"
    "attribute float aAspect;attribute float azAngle;varying vec2 TextureCoord;"
    "varying vec2 TextureSize;varying float Aspect;varying float vzAngle;void main() {"
    " gl_Position = spritePosition(); gl_PointSize = pointSize; TextureCoord = TextureCoordIn;"
    " TextureSize = TextureCoordPointSize; Aspect = aAspect; vzAngle = azAngle;}";

const char* const kFragmentSource =
    "precision highp float;uniform sampler2D sampler;uniform mat4 uRotMatrix;"
    "uniform float uAspect;varying mediump vec2 TextureCoord;"
    "varying mediump vec2 TextureSize;varying float Aspect;varying float vzAngle;"
    "void main() {float Zradian = radians( vzAngle );float cos = cos( Zradian );"
    "float sin = sin( Zradian );"
    "mat4 RotMat = mat4( cos, -sin, 0.0, 0.0,                sin,  cos, 0.0, 0.0,                 "
    "0.0,  0.0, 1.0, 0.0,                 0.0,  0.0, 0.0, 1.0);"
    "mediump vec2 realTexCoord = TextureCoord + (gl_PointCoord * TextureSize);"
    "vec2 zeroOffset = TextureCoord +TextureSize/2.0;"
    "vec2 offsetCoord = realTexCoord - zeroOffset;"
    "vec2 rotateCoord = (RotMat * vec4(offsetCoord,0,1)).xy;"
    "vec2 texCoord = rotateCoord + zeroOffset;float diagonal = sqrt(2.0);"
    "vec2 TrueSize = vec2(TextureSize[0], TextureSize[1]);"
    "if ( Aspect > 1.0)  TrueSize.x /= Aspect; else if( Aspect < 1.0) TrueSize.y *= Aspect;"
    "vec2 RealSize = vec2(TrueSize.x / diagonal, TrueSize.y / diagonal);"
    " float newclipx = 0.0;float newclipy = 0.0;newclipx = (TextureSize.x - RealSize.x)/ 2.0;"
    "newclipy = (TextureSize.y - RealSize.y)/ 2.0;"
    "if (  texCoord.y < newclipy+TextureCoord.y ) discard;"
    "else if ( texCoord.y > (TextureCoord.y + TextureSize[1]) - newclipy  ) discard;"
    "if (  texCoord.x < TextureCoord.x + newclipx) discard;"
    "else if (  texCoord.x > (TextureCoord.x + TextureSize[0]) - newclipx) discard;"
    "mediump vec4 color = texture2D(sampler,texCoord);"
    "if(color.a != 0.0 ) gl_FragColor = color*color.a;else discard;}";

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
                      {"aAspect", &m_aspect}});
    return built;
}

}  // namespace qiv
