/*
 * Keeps the renderer's icon atlases and label textures in GL. createIconAtlasTexture drops the
 * current atlases and uploads each "ctg" atlas in order through addIconAtlas. addIconAtlas checks
 * the pixels, loads a texture, binds the first two to their units and has addIconRecords turn each
 * icon's place into a textureInfo. Icon records and names are read and changed under the static
 * mtx; the label texture methods take no lock.
 */
#include "TextureManager.h"

#include <algorithm>
#include <cmath>

#include "K7DataGroup.h"
#include "K7DataImPixel.h"
#include "K7DataNumber.h"
#include "K7DataSimple.h"
#include "Log.h"

namespace qiv {

namespace {

const double kSqrt2 = std::sqrt(2.0);

// The first child with `tag` as class T, or null.
template <typename T>
T* firstChild(K7DataGroup* group, const char* tag) {
    const std::vector<K7DataBase*>& children = group->getContents(tag);
    return children.empty() ? nullptr : dynamic_cast<T*>(children.front());
}

// Atlases past the last atlas unit share it.
GLenum unitOfAtlas(size_t index) {
    // E.g. with kAtlasCount 3, index 1 gives GL_TEXTURE1 and index 5 gives GL_TEXTURE2.
    return GL_TEXTURE0 +
           static_cast<GLenum>(std::min<size_t>(index, TextureUnits::kAtlasCount - 1));
}

// The record of one icon at (x, y), w x h pixels, in an atlas of W x H pixels:
// its sprite square is the larger side x sqrt(2), centred on the icon.
textureInfo iconRecord(const textureInfo& atlas, const K7D_STR_IML& place, int W, int H) {
    const double w = place.width;
    const double h = place.height;
    // E.g. a 20 x 10 icon at (100, 40) in a 512 x 512 atlas gives side = 1.414 x 20 ≈ 28.28,
    // offsetU = (100 - 4.14) / 512 ≈ 0.187, offsetV = (40 - 9.14) / 512 ≈ 0.060 and aspect 0.5.
    const float side = static_cast<float>(kSqrt2 * std::max(w, h));
    textureInfo info = atlas;
    info.offsetU = static_cast<float>((place.x - (side - w) / 2) / W);
    info.offsetV = static_cast<float>((place.y - (side - h) / 2) / H);
    info.sizeU = side / static_cast<float>(W);
    info.sizeV = side / static_cast<float>(H);
    info.iconSize = side;
    info.atlasSize = static_cast<float>(H);
    info.aspect = static_cast<float>(h / w);
    return info;
}

}  // namespace

Mutex TextureManager::mtx;

TextureManager::~TextureManager() {
    deleteIconTextures();
}

bool TextureManager::createIconAtlasTexture(K7DataGroup* icons) {
    MutexLock lock(mtx);
    GLint units = 0;
    // If the query fails, units stays 0, and a negative value is clamped to 0. In either case a
    // non-null icon set makes no atlas and the call answers true.
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The old atlases are released before the null check, so a null icon set leaves none and
    // answers false.
    releaseIconTextures();
    if (icons == nullptr) return false;
    const std::vector<K7DataBase*>& atlases = icons->getContents("ctg");
    const size_t count = std::min(atlases.size(), static_cast<size_t>(std::max(units, 0)));
    m_iconTextures.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // A refused atlas ends the loop; the atlases and icons added before it stay.
        if (!addIconAtlas(dynamic_cast<K7DataGroup*>(atlases[i]), i)) return false;
    }
    return true;
}

bool TextureManager::addIconAtlas(K7DataGroup* atlas, size_t index) {
    const auto* image =
        atlas != nullptr ? firstChild<K7DataImPixel<uint8_t>>(atlas, "iu1") : nullptr;
    if (image == nullptr) {
        K7D_LOG_ERROR("icon atlas without image, atlas ", index);
        return false;
    }
    const K7D_STR_IMPIXEL<uint8_t>& pixels = image->getContents();
    if (pixels.width != pixels.height || pixels.width == 0) {
        K7D_LOG_ERROR("icon atlas not square, atlas ", index, pixels.width, pixels.height);
        return false;
    }
    // Counted in 64 bits so the product cannot overflow. 0 samples per pixel counts as 4, since
    // convertColorChannel then picks GL_RGBA. E.g. 256 x 256 x 4 needs 262144 bytes.
    const uint64_t needed = static_cast<uint64_t>(pixels.width) * pixels.height *
                            (pixels.samplesPerPixel == 0 ? 4 : pixels.samplesPerPixel);
    if (pixels.samples.size() < needed) {
        K7D_LOG_ERROR("icon atlas pixels short, atlas ", index, pixels.samples.size(), needed);
        return false;
    }
    textureInfo atlasRecord;
    atlasRecord.texture =
        static_cast<int>(loadTexture(pixels.samples.data(), pixels.width, pixels.height,
                                     convertColorChannel(pixels.samplesPerPixel)));
    atlasRecord.unit = static_cast<int>(unitOfAtlas(index));
    // The name is stored before the icons are read, so releaseIconTextures deletes it whatever
    // addIconRecords finds.
    m_iconTextures.push_back(static_cast<GLuint>(atlasRecord.texture));
    // Only atlases 0 and 1 are bound to their units at this point; later ones are uploaded without
    // a bind here.
    if (index < 2) {
        glActiveTexture(static_cast<GLenum>(atlasRecord.unit));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(atlasRecord.texture));
    }
    addIconRecords(atlas, atlasRecord, pixels.width, pixels.height);
    return true;
}

void TextureManager::addIconRecords(K7DataGroup* atlas, const textureInfo& atlasRecord, int width,
                                    int height) {
    // Icons come from the atlas's first "ctg" child; without one, the atlas is kept with no icons.
    auto* list = firstChild<K7DataGroup>(atlas, "ctg");
    if (list == nullptr) return;
    for (K7DataBase* child : list->getContents("ctg")) {
        auto* entry = dynamic_cast<K7DataGroup*>(child);
        const auto* number = entry ? firstChild<K7DataNumber<uint16_t>>(entry, "icn") : nullptr;
        const auto* place = entry ? firstChild<K7DataSimple<K7D_STR_IML>>(entry, "iml") : nullptr;
        // Width 0 is skipped because iconRecord divides the height by it for aspect.
        if (number == nullptr || place == nullptr || place->getContents().width == 0) {
            K7D_LOG_WARNING("icon entry without number or place skipped");
            continue;
        }
        // emplace keeps the first record of a number, so a later atlas that lists the same icon
        // number does not replace it.
        m_iconInformation.emplace(number->getContents(),
                                  iconRecord(atlasRecord, place->getContents(), width, height));
    }
}

textureInfo TextureManager::getTextureInformation(unsigned icon) const {
    MutexLock lock(mtx);
    const auto found = m_iconInformation.find(icon);
    if (found != m_iconInformation.end()) return found->second;
    textureInfo unknown;
    unknown.texture = -1;
    return unknown;
}

std::map<unsigned, textureInfo> TextureManager::getTextureInformationMap() const {
    MutexLock lock(mtx);
    return m_iconInformation;
}

std::vector<GLuint> TextureManager::getIconTextures() const {
    MutexLock lock(mtx);
    return m_iconTextures;
}

GLuint TextureManager::createTextTexture(const unsigned char* pixels, int width, int height,
                                         GLenum format) {
    // Unit 3 is made active first, so the bind and unbind inside loadTexture happen there rather
    // than on an icon atlas unit.
    glActiveTexture(GL_TEXTURE0 + TextureUnits::kOwnTexture);
    return loadTexture(pixels, width, height, format);
}

GLuint TextureManager::findTextTexture(const std::string& key) {
    GLuint texture = 0;
    // get answers 0 on a hit; on a miss the result is 0, a name glGenTextures never hands out.
    return m_textTextureCache.get(key, texture) == 0 ? texture : 0;
}

GLuint TextureManager::cacheTextTexture(const std::string& key, const unsigned char* pixels,
                                        int width, int height, GLenum format) {
    glActiveTexture(GL_TEXTURE0 + TextureUnits::kOwnTexture);
    GLuint texture = 0;
    // On a hit the pixels are not read, and the entry becomes the most recent.
    if (m_textTextureCache.get(key, texture) == 0) return texture;
    texture = loadTexture(pixels, width, height, format);
    m_textTextureCache.put(key, texture);
    return texture;
}

std::string TextureManager::textTextureKey(const std::string& tileKey, size_t image) {
    return tileKey + "#" + std::to_string(image);
}

void TextureManager::clearTextTextureCache() {
    m_textTextureCache.clear();
}

void TextureManager::reserveTextTextures(int textures) {
    // The capacity only grows: with capacity 50, a request for 30 leaves 50 and one for 80 sets
    // 80.
    if (textures > m_textTextureCache.capacity()) m_textTextureCache.setCapacity(textures);
}

void TextureManager::deleteTexture(GLuint texture) {
    glDeleteTextures(1, &texture);
}

void TextureManager::deleteIconTextures() {
    MutexLock lock(mtx);
    releaseIconTextures();
}

void TextureManager::releaseIconTextures() {
    if (!m_iconTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_iconTextures.size()), m_iconTextures.data());
    }
    m_iconTextures.clear();
    m_iconInformation.clear();
}

GLenum TextureManager::convertColorChannel(int samplesPerPixel) {
    switch (samplesPerPixel) {
        case 1:
            return GL_LUMINANCE;
        case 2:
            return GL_LUMINANCE_ALPHA;
        case 3:
            return GL_RGB;
        default:
            return GL_RGBA;
    }
}

// Uploads into a new texture: linear filtering, clamped edges, rows of any
// width (alignment 1). The texture is left unbound.
GLuint TextureManager::loadTexture(const unsigned char* pixels, int width, int height,
                                   GLenum format) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unpack alignment 1 reads rows with no padding, e.g. a 5-pixel RGB row is 15 bytes rather
    // than 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace qiv
