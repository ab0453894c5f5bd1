#ifndef TOLKMAPS_DRAW_TEXTUREATLASBUFFER_H
#define TOLKMAPS_DRAW_TEXTUREATLASBUFFER_H

#include <memory>
#include <vector>

#include "BaseBuffer.h"
#include "PointObjectData.h"

namespace qiv {

// Vertex buffer of sprites (56-byte stride): all label or icon sprites of
// one tile and atlas image, drawn with one call as two triangles each, so
// that a sprite covers its image's rectangle and no more.
class TextureAtlasBuffer : public BaseBuffer<PointObjectData> {
public:
    // Vertices of a sprite's two triangles.
    static constexpr int kVerticesPerSprite = 6;

    // Uploads every record, as update with an array does.
    void update(const std::vector<PointObjectData>& records);
    // Uploads the first `count` records of the array (GL_STATIC_DRAW), each
    // as the six vertices of its triangles, and remembers the count; a
    // negative count or a null array uploads nothing.
    void update(const std::shared_ptr<PointObjectData>& records, int count);
    // Sprites uploaded by the last update with an array.
    int getCount() const { return m_count; }

private:
    void uploadSprites(const PointObjectData* records, int count);

    int m_count = 0;
    // The vertices of the last upload; kept, so that a buffer uploaded on
    // every frame reuses their memory.
    std::vector<PointObjectData> m_vertices;
};

}  // namespace qiv

#endif
