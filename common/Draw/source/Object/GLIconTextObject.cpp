/*
 * Builds a label's sprite data: a rebased vertex, icon squares cut from an atlas, and screen boxes
 * of the icons and the text around the anchor. initialize hands the application's atlas lists to
 * updateUserIcon and updateUserText. Those two keep raw pointers to the lists and to the first
 * image's pixels, and updateUserIcon turns placements into textureInfo squares. The box
 * calculations need setAnchorPoint first. calculateTextPixelOffset reads the icon box, so it
 * belongs after setIconInformation.
 */
#include "GLIconTextObject.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "K7DataIu1.h"
#include "K7DataPoint.h"

namespace qiv {

namespace {

constexpr float MAP_LABEL_Z = 10.0f;
constexpr float USER_LABEL_Z = 0.0f;
constexpr float SQRT2_FLOAT = 1.4142135f;
// Offset below the icons for a text position that is not one of the five.
constexpr double UNKNOWN_POSITION_DROP = 100.0;

template <typename T>
bool holdsOne(const std::vector<T>* list) {
    return list != nullptr && list->size() == 1;
}

// A new float array holding the values.
std::shared_ptr<float> newFloats(std::initializer_list<float> values) {
    // The array deleter matches new[]; a plain shared_ptr<float> would release the array with
    // delete.
    std::shared_ptr<float> array(new float[values.size()], std::default_delete<float[]>());
    std::copy(values.begin(), values.end(), array.get());
    return array;
}

}  // namespace

GLIconTextObject::GLIconTextObject() : GLObject(ICON_TEXT_OBJECT, OffsetPoints::NONE) {}

bool GLIconTextObject::initialize(const std::string& id, float zIndex, const double position[2],
                                  std::vector<K7DataIu1>* textImages,
                                  std::vector<_TextAtlasInfo>* textAtlasList, int textPosition,
                                  std::vector<_TextAtlasInfo>* iconAtlasList,
                                  std::vector<K7DataIu1>* iconImages, float bearing, bool visible,
                                  float iconScale) {
    // The application flag stays set even when the call fails below.
    m_isUser = true;
    if (!holdsOne(textImages) && !holdsOne(textAtlasList) && !holdsOne(iconAtlasList) &&
        !holdsOne(iconImages)) {
        return false;
    }
    GLObject::initialize(id, zIndex, {position[0], position[1]});
    updateUserIcon(iconImages, iconAtlasList);
    updateUserText(textImages, textAtlasList);
    m_visible = visible;
    m_angle = bearing;
    m_textPosition = textPosition;
    m_zIndex = zIndex;
    m_iconScale = iconScale;
    return true;
}

void GLIconTextObject::clear() {
    m_vertex.reset();
    m_anchor.reset();
    m_vertexCount = 0;
    m_textPixelOffsets.clear();
    m_visible = false;
}

bool GLIconTextObject::setVertices(K7DataPoint<uint32_t>* point) {
    if (point == nullptr) return false;
    const GeoDataPoint& anchor = point->getContents();
    return placeVertex(anchor.x(), anchor.y(), MAP_LABEL_Z);
}

bool GLIconTextObject::setVertices(const std::vector<double>& position) {
    if (position.size() < 2) return false;
    return placeVertex(position[0], position[1], USER_LABEL_Z);
}

bool GLIconTextObject::placeVertex(double x, double y, float z) {
    if (!isVisibleRegionPoint(toUnsigned(x), toUnsigned(y))) return false;
    // Subtracting the frame origin in double before narrowing to float keeps precision that a
    // float would lose on whole world coordinates.
    m_vertex = newFloats({static_cast<float>(x - m_offset[0]), static_cast<float>(y - m_offset[1]), z});
    ++m_vertexCount;
    return true;
}

void GLIconTextObject::setUserAnchor(double x, double y) {
    m_isUser = true;
    m_userVertices = {x, y};
}

void GLIconTextObject::setAnchorPoint(const std::shared_ptr<GLCoord>& anchor) {
    m_anchor = anchor;
}

bool GLIconTextObject::setIconInformation(const std::vector<textureInfo>& icons) {
    m_iconInfo = icons;
    return calculateIconBoundingBox();
}

bool GLIconTextObject::calculateIconBoundingBox() {
    if (!m_anchor || m_iconInfo.empty()) return false;
    const double k = scale();
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (const textureInfo& icon : m_iconInfo) {
        // For icons from convertUserIconList, iconSize / sqrt(2) is the placement's longer side,
        // so the halves reduce to k x w / 2 and k x h / 2. With w 40, h 20 and k 1.5, half is 30,
        // aspect 0.5 and the halves 30 and 15, a 60 x 30 box centred on the icon's offset.
        const double half = icon.iconSize / std::sqrt(2.0) * k * 0.5;
        const double aspect = icon.aspect;
        const double halfWidth = aspect < 1.0 ? half : half / aspect;
        const double halfHeight = aspect < 1.0 ? half * aspect : half;
        minX = std::min(minX, icon.offsetX - halfWidth);
        maxX = std::max(maxX, icon.offsetX + halfWidth);
        minY = std::min(minY, icon.offsetY - halfHeight);
        maxY = std::max(maxY, icon.offsetY + halfHeight);
    }
    // A non-empty m_iconInfo makes the limits finite. Adding the anchor moves the box from
    // anchor-relative offsets to screen pixels.
    m_iconBox = {minX + m_anchor->x, minY + m_anchor->y, maxX - minX, maxY - minY};
    return true;
}

void GLIconTextObject::getTextBBoxSize(double& width, double& height) const {
    const double k = scale();
    width = 0.0;
    height = 0.0;
    for (const _TextAtlasInfo& placement : m_textAtlasInfo) {
        width = std::max(width, k * placement.w);
        height += k * placement.h;
    }
}

bool GLIconTextObject::calculateTextPixelOffset() {
    if (m_textAtlasInfo.empty()) return false;
    double textWidth = 0.0;
    double textHeight = 0.0;
    getTextBBoxSize(textWidth, textHeight);
    const float previous[2] = {0.0f, 0.0f};
    const _TextAtlasInfo& first = m_textAtlasInfo.front();
    // Only the first placement gets an offset, with icon width and text height truncated to whole
    // pixels. Each call appends to the list, and only clear() empties it.
    m_textPixelOffsets.push_back(getTextOffset(static_cast<int>(m_iconBox.width), m_iconBox.height,
                                               static_cast<int>(textHeight), first.w, first.h,
                                               previous));
    calculateTextBoundingBox();
    return true;
}

std::shared_ptr<float> GLIconTextObject::getTextOffset(int iconWidth, double iconHeight,
                                                       int textHeight, double w, double h,
                                                       const float previous[2]) const {
    const double k = scale();
    const double iconHalfWidth = iconWidth / 2.0;
    double x = 0.0;
    // With iconWidth 60, k 1 and w 50, x is 30 + 28 = 58, so the text's left edge at 33 stands
    // TEXT_GAP past the icon edge at 30. The other positions keep x 0, centred on the anchor.
    if (m_textPosition == TEXT_RIGHT) x = iconHalfWidth + k * (w / 2.0 + TEXT_GAP);
    if (m_textPosition == TEXT_LEFT) x = -iconHalfWidth - k * (w / 2.0 + TEXT_GAP);
    double y = previous[1] + k * h / 2.0;
    // An empty offset list marks the first placement; later ones keep the stacked y above.
    if (m_textPixelOffsets.empty()) {
        switch (m_textPosition) {
            case TEXT_CENTER:
            case TEXT_RIGHT:
            // For a single line textHeight equals k x h, so y is 0 and the text centres vertically
            // on the anchor.
            case TEXT_LEFT: y = k * h / 2.0 - textHeight / 2.0; break;
            // y grows downward. With iconHeight 30, k 1 and h 20, y is -20 - 15 + 7 = -28, so the
            // text spans -38 to -18, 3 pixels above the icon top at -15.
            case TEXT_TOP: y = -textHeight - iconHeight / 2.0 + k * (h / 2.0 - TEXT_GAP); break;
            case TEXT_BOTTOM: y = iconHeight / 2.0 + k * (h / 2.0 + TEXT_GAP); break;
            // An unknown position sits like TEXT_BOTTOM, but a further UNKNOWN_POSITION_DROP
            // pixels down.
            default: y = iconHeight / 2.0 + k * (h / 2.0 + TEXT_GAP) + UNKNOWN_POSITION_DROP;
        }
    }
    return newFloats({static_cast<float>(x), static_cast<float>(y)});
}

bool GLIconTextObject::calculateTextBoundingBox() {
    if (m_textPixelOffsets.empty() || !m_anchor) return false;
    const double k = scale();
    double minX = 1e9;
    double minY = 1e9;
    // Offsets without a matching placement are left out of the corner search, yet width and height
    // still come from every placement.
    const size_t count = std::min(m_textPixelOffsets.size(), m_textAtlasInfo.size());
    for (size_t i = 0; i < count; ++i) {
        const float* offset = m_textPixelOffsets[i].get();
        minX = std::min(minX, offset[0] - k * m_textAtlasInfo[i].w / 2.0);
        minY = std::min(minY, offset[1] - k * m_textAtlasInfo[i].h / 2.0);
    }
    m_textBox.left = minX + m_anchor->x;
    m_textBox.top = minY + m_anchor->y;
    getTextBBoxSize(m_textBox.width, m_textBox.height);
    return true;
}

void GLIconTextObject::updateUserText(std::vector<K7DataIu1>* textImages,
                                      std::vector<_TextAtlasInfo>* textAtlasList) {
    m_isUser = true;
    m_textImages = textImages;
    m_textAtlasList = textAtlasList;
    m_textAtlasInfo.clear();
    m_textAtlasPixels = nullptr;
    m_textAtlasSize = 0;
    if (textAtlasList == nullptr || textAtlasList->empty()) return;
    m_textAtlasInfo.push_back(textAtlasList->front());
    if (textImages == nullptr || textImages->empty()) return;
    K7D_STR_IMPIXEL<uint8_t>& image = textImages->front().editContents();
    // A text atlas that is not square keeps its placement but gets no pixels and no size.
    if (image.width != image.height) return;
    // Points into the first image's sample storage without copying, so that image must outlive the
    // label's use of it.
    m_textAtlasPixels = image.samples.data();
    m_textAtlasSize = image.width;
}

void GLIconTextObject::updateUserIcon(std::vector<K7DataIu1>* iconImages,
                                      std::vector<_TextAtlasInfo>* iconAtlasList) {
    m_isUser = true;
    m_iconImages = iconImages;
    m_iconAtlasList = iconAtlasList;
    m_userIconList.clear();
    m_iconAtlasPixels = nullptr;
    m_iconAtlasSize = 0;
    if (iconAtlasList == nullptr || iconAtlasList->empty()) return;
    if (iconImages != nullptr && !iconImages->empty()) {
        K7D_STR_IMPIXEL<uint8_t>& image = iconImages->front().editContents();
        m_iconAtlasPixels = image.samples.data();
        // Unlike the text atlas, the icon atlas may be non-square; its longer side serves as the
        // atlas size.
        m_iconAtlasSize = std::max(image.width, image.height);
    }
    // Without images the size stays 0, and convertUserIconList then adds no icons.
    convertUserIconList(*iconAtlasList, m_iconAtlasSize, m_userIconList);
}

void GLIconTextObject::convertUserIconList(const std::vector<_TextAtlasInfo>& placements,
                                           int atlasSize, std::vector<textureInfo>& out) {
    if (atlasSize < 1) return;
    const float side = static_cast<float>(atlasSize);
    for (const _TextAtlasInfo& placement : placements) {
        // Skipping empty placements also keeps h / w from dividing by zero.
        if (placement.w == 0 || placement.h == 0) continue;
        const float w = placement.w;
        const float h = placement.h;
        const float aspect = h / w;
        // A square of sqrt(2) x the longer side covers the diagonal sqrt(w^2 + h^2), so it holds
        // the placement turned by any angle, and it shares the placement's centre. x 100, y 50, w
        // 40, h 20 on a 512 atlas give a square of about 56.57, sizeU about 0.1105, offsetU about
        // 0.1791 and offsetV about 0.0619.
        const float square = SQRT2_FLOAT * (aspect > 1.0f ? h : w);
        textureInfo icon;
        icon.texture = 0;
        icon.unit = 0;
        icon.sizeU = square / side;
        icon.sizeV = square / side;
        icon.offsetU = (placement.x - (square - w) / 2.0f) / side;
        icon.offsetV = (placement.y - (square - h) / 2.0f) / side;
        icon.iconSize = std::max(w, h) * SQRT2_FLOAT;
        icon.atlasSize = side;
        icon.aspect = aspect;
        out.push_back(icon);
    }
}

void GLIconTextObject::setUserPointBoundingBox4(const std::vector<double>& box) {
    m_hitBox = box;
}

}  // namespace qiv
