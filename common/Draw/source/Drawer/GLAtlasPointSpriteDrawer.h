#ifndef TOLKMAPS_DRAW_GLATLASPOINTSPRITEDRAWER_H
#define TOLKMAPS_DRAW_GLATLASPOINTSPRITEDRAWER_H

#include "AtlasPointSpriteShader.h"
#include "GLPointSpriteDrawer.h"
#include "PointObjectData.h"
#include "textureInfo.h"

namespace qiv {

// Labels and icons: every sprite of a vertex buffer (six PointObjectData
// vertices each, as TextureAtlasBuffer uploads them) in one draw call of
// triangles, each showing its own part of an atlas texture; the draw mode
// set on the drawer is not used. The point size value is the number of
// sprites. Colours arrive premultiplied, so it blends with (1, 1 - source
// alpha); the depth test is off and stays off afterwards, so labels lie over
// the map whatever its z-indices.
class GLAtlasPointSpriteDrawer : public GLPointSpriteDrawer {
public:
    bool initialize() override;
    // Draws the sprite count (the point size truncated, at most the sprites
    // the buffer holds) from the texture unit of getTextureUnitNo; false
    // without a program or a vertex buffer.
    bool draw() override;

    // The atlas the sprites come from; kept for the caller, not read by draw.
    void setTextureInfo(const textureInfo& info) { m_textureInfo = info; }
    const textureInfo& getTextureInfo() const { return m_textureInfo; }

private:
    // The point size truncated; the draw holds it to the records of the buffer.
    GLsizei spriteCount() const;

    std::shared_ptr<AtlasPointSpriteShader> m_atlasProgram;
    textureInfo m_textureInfo;
};

}  // namespace qiv

#endif
