/*
 * Expands each sprite record into six vertices, one per corner of its two triangles, and uploads
 * them as one static buffer. m_count keeps the sprite count and m_vertices the expanded copy.
 */
#include "TextureAtlasBuffer.h"

#include <GLES2/gl2.h>

namespace qiv {

namespace {

// The corners of a sprite's two triangles, in vertex order.
constexpr float kTriangleCorners[TextureAtlasBuffer::kVerticesPerSprite] = {0, 1, 2, 2, 1, 3};

}  // namespace

void TextureAtlasBuffer::update(const std::vector<PointObjectData>& records) {
    uploadSprites(records.data(), static_cast<int>(records.size()));
}

void TextureAtlasBuffer::update(const std::shared_ptr<PointObjectData>& records, int count) {
    uploadSprites(records.get(), count);
}

void TextureAtlasBuffer::uploadSprites(const PointObjectData* records, int count) {
    // A null pointer or a count of zero or less gives no sprites; upload still runs, with zero
    // vertices.
    m_count = records && count > 0 ? count : 0;
    m_vertices.clear();
    m_vertices.reserve(static_cast<size_t>(m_count) * kVerticesPerSprite);
    for (int sprite = 0; sprite < m_count; ++sprite) {
        for (float corner : kTriangleCorners) {
            m_vertices.push_back(records[sprite]);
            // Corners 0, 1, 2 and 2, 1, 3 give the triangles left-top, right-top, left-bottom and
            // left-bottom, right-top, right-bottom.
            m_vertices.back().corner = corner;
        }
    }
    upload(m_vertices.data(), static_cast<int>(m_vertices.size()), GL_STATIC_DRAW);
}

}  // namespace qiv
