/*
 * Keeps a least-recently-used list of the keys held by the texture manager's text texture cache,
 * so that whether every atlas image of a tile has a texture can be answered without touching GL.
 * texture() updates that key list, returns the manager's texture when it has one, and otherwise
 * uploads the image's pixels. reserve() grows the key list and the manager's cache together.
 * clear() empties both, along with the image counts. hasTextures() only answers true for a tile
 * whose image count was first recorded through setImageCount().
 */
#include "LabelTextureCache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TextureManager.h"

namespace qiv {

LabelTextureCache::LabelTextureCache(TextureManager& textures) : m_textures(textures) {}

bool LabelTextureCache::hasTextures(const std::string& tileKey) const {
    const auto count = m_imageCount.find(tileKey);
    // A tile with no recorded image count has no textures; a recorded count of zero makes the loop
    // empty and answers true.
    if (count == m_imageCount.end()) return false;
    for (size_t index = 0; index < count->second; ++index) {
        if (!m_keys.exist(TextureManager::textTextureKey(tileKey, index))) return false;
    }
    return true;
}

void LabelTextureCache::reserve(size_t textures) {
    const int needed = static_cast<int>(textures);
    // Never shrinks: a request at or below the current capacity leaves both caches untouched.
    if (needed <= m_keys.capacity()) return;
    m_keys.setCapacity(needed);
    m_textures.reserveTextTextures(needed);
}

GLuint LabelTextureCache::texture(const std::string& tileKey, const AtlasImage& image, size_t index) {
    const std::string key = TextureManager::textTextureKey(tileKey, index);
    bool cached = false;
    // Every request passes through get, so this key list follows the same order of use as the
    // manager's cache. The key is put when get returns nonzero.
    if (m_keys.get(key, cached) != 0) m_keys.put(key, true);
    // A frame asks for no pixels of images whose textures it has.
    if (const GLuint texture = m_textures.findTextTexture(key)) return texture;
    return makeTexture(key, image);
}

GLuint LabelTextureCache::makeTexture(const std::string& key, const AtlasImage& image) {
    const GLenum format = TextureManager::convertColorChannel(image.samplesPerPixel);
    // Bytes GL reads per texel for that format.
    const size_t texel =
        image.samplesPerPixel >= 1 && image.samplesPerPixel <= 4 ? image.samplesPerPixel : 4;
    // The format comes from samplesPerPixel, and a count outside 1..4 is read as 4 bytes per
    // texel. For example, 2 samples per pixel on a 256×128 image needs 65536 bytes for the direct
    // upload.
    const size_t width = image.width;
    const size_t height = image.height;
    // The pixels are uploaded in place only when the texel size equals the sample count and enough
    // bytes exist. A count of 0 or 5 always takes the padded path below.
    if (texel == image.samplesPerPixel && image.samples.size() >= width * height * texel) {
        return m_textures.cacheTextTexture(key, image.samples.data(), static_cast<int>(width),
                                           static_cast<int>(height), format);
    }
    // Fewer samples than the image's size: GL reads the blank rest instead of
    // past the pixels.
    std::vector<uint8_t> whole(width * height * texel, 0);
    // Copies at most the padded size, so extra samples are dropped and missing ones stay zero.
    std::copy_n(image.samples.begin(), std::min(image.samples.size(), whole.size()), whole.begin());
    return m_textures.cacheTextTexture(key, whole.data(), static_cast<int>(width),
                                       static_cast<int>(height), format);
}

void LabelTextureCache::clear() {
    // The manager's textures and this key list are cleared together, so they never disagree about
    // which keys are cached.
    m_textures.clearTextTextureCache();
    m_keys.clear();
    m_imageCount.clear();
}

}  // namespace qiv
