#ifndef TOLKMAPS_DRAW_LABELTEXTURECACHE_H
#define TOLKMAPS_DRAW_LABELTEXTURECACHE_H

#include <GLES2/gl2.h>

#include <cstddef>
#include <map>
#include <string>

#include "LRUCache.h"
#include "TextAtlasManager.h"
#include "TextureCache.h"

namespace qiv {

class TextureManager;

// The textures of the tiles' label atlas images, by tile and image. The
// texture manager's label texture cache holds the GL names; this class keeps
// that cache's keys alongside (same capacity, same order of use), which
// tells without touching GL whether a tile's textures are all cached, so
// that its atlas is needed without pixels.
//
// Render thread, GL context current; owns the keys and the image count of
// each tile whose textures were made, not the texture manager.
class LabelTextureCache {
public:
    explicit LabelTextureCache(TextureManager& textures);

    // Whether every atlas image of a tile's labels has its texture cached.
    bool hasTextures(const std::string& tileKey) const;
    // Grows the cache to hold `textures` at once; never shrinks it.
    void reserve(size_t textures);
    // Takes the number of atlas images of a tile whose textures are made.
    void setImageCount(const std::string& tileKey, size_t images) { m_imageCount[tileKey] = images; }
    // The cached texture of atlas image `index` of a tile, made from the
    // image's pixels on a miss. The cache owns the name.
    GLuint texture(const std::string& tileKey, const AtlasImage& image, size_t index);
    // Drops every cached label texture.
    void clear();

private:
    // A new cached texture of `key` from the image's pixels; an image with
    // fewer samples than its size is padded with blank texels.
    GLuint makeTexture(const std::string& key, const AtlasImage& image);

    TextureManager& m_textures;
    LRUCache<std::string, bool> m_keys{TextureCache::kCapacity};
    // Atlas images of each tile whose label textures were made.
    std::map<std::string, size_t> m_imageCount;
};

}  // namespace qiv

#endif
