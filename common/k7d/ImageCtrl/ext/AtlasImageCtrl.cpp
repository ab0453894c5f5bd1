/*
 * Packs RGBA label images into power-of-two atlases. makeAtlas resets the working state and
 * collects the acceptable images into m_waiting, padded by one pixel on each side, sorted tallest
 * first, each with a result slot reserved in `infos`. It then packs atlases in turn. fittingSide
 * picks the smallest side at which shelve places all remaining images, each placed image fills its
 * slot and adds its row copies to m_rows, and setAtlasPixel writes the pixels. Images left over
 * wait for the next atlas, and packing stops when none fits.
 */
#include "AtlasImageCtrl.h"

#include <algorithm>

#include "K7DataIu1.h"
#include "Log.h"

namespace {

constexpr uint8_t kRgba = 4;
// Rows of text of about one height shelve tightly when taken tallest first.
bool tallerFirst(const _SORT_STR_SIZE& a, const _SORT_STR_SIZE& b) {
    // Equal heights go widest first; the stable sort keeps input order for equal sizes.
    return a.h != b.h ? a.h > b.h : a.w > b.w;
}

// The least power of two, from 2 up to the largest atlas side, that is at
// least `value`.
uint16_t powerOfTwoAtLeast(size_t value) {
    // For example, 300 gives 512, 0 or 1 give 2, and anything above 1024 gives 1024.
    uint16_t side = 2;
    while (side < AtlasImageCtrl::MAX_ATLAS_SIDE && side < value) side *= 2;
    return side;
}

}  // namespace

void AtlasImageCtrl::makeAtlas(const ImageMap& images, std::vector<_TextAtlasInfo>& infos,
                               std::vector<K7DataIu1*>& atlases, bool square) {
    clearWorkingState();
    m_square = square;
    // Numbering continues after atlases already in the vector; with two there, the first new atlas
    // is number 2.
    m_atlasNumber = static_cast<uint16_t>(atlases.size());
    preprocessing(images, infos);
    if (m_waiting.empty()) K7D_LOG_INFO("Not processed Image is not exist.");
    while (!m_waiting.empty()) {
        if (!packOneAtlas(infos, atlases)) break;
    }
    clearWorkingState();
}

void AtlasImageCtrl::preprocessing(const ImageMap& images, std::vector<_TextAtlasInfo>& infos) {
    for (const auto& [key, group] : images) {
        for (size_t index = 0; index < group.size(); ++index) {
            const K7DataIu1* image = group[index];
            if (image == nullptr) continue;
            const auto& contents = image->getContents();
            // 1020 plus the two border pixels is 1022, so every accepted image fits alone at the
            // origin of a 1024 atlas.
            if (contents.width > MAX_IMAGE_SIDE || contents.height > MAX_IMAGE_SIDE) {
                K7D_LOG_ERROR("Image size beyond 1020.");
                continue;
            }
            if (!isPackable(*image)) {
                K7D_LOG_ERROR("Image is not whole RGBA:", key, index);
                continue;
            }
            _SORT_STR_SIZE entry;
            entry.w = static_cast<uint16_t>(contents.width + 2);
            entry.h = static_cast<uint16_t>(contents.height + 2);
            entry.key = key;
            entry.index = index;
            entry.image = image;
            // Slots are reserved in preprocessing order, before packing; a slot of an image never
            // placed keeps a default placement.
            entry.slot = infos.size();
            infos.emplace_back();
            m_waiting.push_back(entry);
        }
    }
    std::stable_sort(m_waiting.begin(), m_waiting.end(), tallerFirst);
}

bool AtlasImageCtrl::packOneAtlas(std::vector<_TextAtlasInfo>& infos, std::vector<K7DataIu1*>& atlases) {
    // When no side holds every waiting image, the largest side is used and the images it cannot
    // hold stay waiting.
    m_atlasSide = fittingSide();
    m_rows.clear();
    const std::vector<Shelved> shelved = shelve(m_atlasSide);
    if (shelved.empty()) {
        K7D_LOG_ERROR("No image fits into a new atlas:", m_atlasNumber);
        return false;
    }
    m_atlasHeight = m_atlasSide;
    if (!m_square) {
        size_t bottom = 0;
        for (const Shelved& item : shelved) bottom = std::max<size_t>(bottom, item.box.y + item.box.h);
        // For example, in a 512-wide atlas whose lowest padded image ends at row 130, the height
        // is 256.
        m_atlasHeight = powerOfTwoAtLeast(bottom);
    }
    std::vector<bool> taken(m_waiting.size(), false);
    for (const Shelved& item : shelved) {
        place(m_waiting[item.waiting], item.box.x, item.box.y, infos);
        taken[item.waiting] = true;
    }
    std::vector<_SORT_STR_SIZE> left;
    // The left-over images keep their tallest-first order for the next atlas.
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        if (!taken[i]) left.push_back(m_waiting[i]);
    }
    m_waiting.swap(left);
    atlases.push_back(setAtlasPixel());
    ++m_atlasNumber;
    return true;
}

uint16_t AtlasImageCtrl::fittingSide() const {
    // No side below the widest, tallest or total padded area can do.
    size_t area = 0;
    uint16_t longest = 0;
    for (const _SORT_STR_SIZE& entry : m_waiting) {
        area += static_cast<size_t>(entry.w) * entry.h;
        longest = std::max({longest, entry.w, entry.h});
    }
    // Example: padded images 300x40 and 200x40 give area 20000 and longest 300, so the search
    // starts at 512. Shelve places them at x 0 and x 301 (ending at 501), so 512 is the answer.
    uint16_t side = powerOfTwoAtLeast(longest);
    while (side < MAX_ATLAS_SIDE && static_cast<size_t>(side) * side < area) side *= 2;
    for (; side < MAX_ATLAS_SIDE; side *= 2) {
        if (shelve(side).size() == m_waiting.size()) return side;
    }
    return MAX_ATLAS_SIDE;
}

std::vector<AtlasImageCtrl::Shelved> AtlasImageCtrl::shelve(uint16_t side) const {
    std::vector<Shelved> shelved;
    size_t x = 0;
    size_t y = 0;
    size_t rowHeight = 0;
    for (size_t i = 0; i < m_waiting.size(); ++i) {
        const _SORT_STR_SIZE& entry = m_waiting[i];
        // A row is closed only when it already holds an image, so the first image of a row is
        // never skipped for width alone.
        if (x + entry.w > side && rowHeight > 0) {
            // A new row, one pixel under the last.
            y += rowHeight + 1;
            x = 0;
            rowHeight = 0;
        }
        // An image that still does not fit is passed over without moving x; smaller images after
        // it may still fill the row.
        if (x + entry.w > side || y + entry.h > side) continue;
        shelved.push_back({i, {static_cast<uint16_t>(x), static_cast<uint16_t>(y), entry.w, entry.h}});
        // The extra pixel keeps neighbouring padded images apart.
        x += entry.w + 1;
        rowHeight = std::max<size_t>(rowHeight, entry.h);
    }
    return shelved;
}

void AtlasImageCtrl::place(const _SORT_STR_SIZE& entry, uint16_t x, uint16_t y, std::vector<_TextAtlasInfo>& infos) {
    _TextAtlasInfo& info = infos[entry.slot];
    info.key = entry.key;
    info.index = static_cast<uint16_t>(entry.index);
    info.x = x;
    info.y = y;
    info.w = entry.w;
    info.h = entry.h;
    info.atlas = m_atlasNumber;
    // The copy rows use the padded origin; only after that does replaceIml move the placement onto
    // the image inside its border.
    putPixelPosInfo(entry, x, y);
    replaceIml(info);
}

// Atlas row y repeats the image's first row, rows y + 1 ... y + n hold the
// image, row y + n + 1 repeats its last row.
void AtlasImageCtrl::putPixelPosInfo(const _SORT_STR_SIZE& entry, uint16_t x, uint16_t y) {
    const uint16_t height = entry.image->getContents().height;
    // An empty image gets no rows, so its box stays zero in the atlas.
    if (height == 0 || entry.image->getContents().width == 0) return;
    // Example: y 20 and height 16 use atlas rows 20 to 37, with row 20 repeating image row 0 and
    // row 37 repeating image row 15.
    const size_t end = static_cast<size_t>(y) + height + 2;
    if (m_rows.size() < end) m_rows.resize(end);
    m_rows[y].push_back({entry.image, 0, x});
    for (uint16_t row = 0; row < height; ++row) m_rows[y + 1 + row].push_back({entry.image, row, x});
    m_rows[end - 1].push_back({entry.image, static_cast<uint16_t>(height - 1), x});
}

K7DataIu1* AtlasImageCtrl::setAtlasPixel() const {
    auto* atlas = new K7DataIu1();
    auto& pixels = atlas->editContents();
    pixels.samplesPerPixel = kRgba;
    pixels.width = m_atlasSide;
    pixels.height = m_atlasHeight;
    pixels.samples.assign(static_cast<size_t>(m_atlasSide) * m_atlasHeight * kRgba, 0);
    // m_rows can be shorter than the atlas, because only rows that hold images exist.
    const size_t rows = std::min(m_rows.size(), static_cast<size_t>(m_atlasHeight));
    for (size_t y = 0; y < rows; ++y) {
        for (const _PIXEL_STR_POSINFO& info : m_rows[y]) {
            const auto& image = info.image->getContents();
            // A row whose padded width would pass the right edge is left blank instead of being
            // written past the atlas.
            if (static_cast<size_t>(info.x) + image.width + 2 > m_atlasSide) continue;
            const uint8_t* source = image.samples.data() + static_cast<size_t>(info.row) * image.width * kRgba;
            uint8_t* target = pixels.samples.data() + (y * m_atlasSide + info.x) * kRgba;
            const size_t rowBytes = static_cast<size_t>(image.width) * kRgba;
            // For a 50-pixel row, bytes 0-3 repeat the first pixel, bytes 4-203 hold the row, and
            // bytes 204-207 repeat the last pixel.
            std::copy(source, source + kRgba, target);
            std::copy(source, source + rowBytes, target + kRgba);
            std::copy(source + rowBytes - kRgba, source + rowBytes, target + kRgba + rowBytes);
        }
    }
    return atlas;
}

void AtlasImageCtrl::replaceIml(_TextAtlasInfo& info) {
    // Example: padded box (10, 20, 52, 18) becomes (11, 21, 50, 16), the image without its border.
    info.x = static_cast<uint16_t>(info.x + 1);
    info.y = static_cast<uint16_t>(info.y + 1);
    info.w = static_cast<uint16_t>(info.w - 2);
    info.h = static_cast<uint16_t>(info.h - 2);
}

bool AtlasImageCtrl::isPackable(const K7DataIu1& image) {
    const auto& contents = image.getContents();
    // The image needs 4 samples per pixel and at least width x height x 4 samples; fewer samples
    // would make setAtlasPixel read past them.
    return contents.samplesPerPixel == kRgba && contents.samples.size() >= contents.expectedSamples();
}

void AtlasImageCtrl::clearWorkingState() {
    // Cleared at the start and end of makeAtlas, so no pointers to the caller's images remain
    // between calls.
    m_waiting.clear();
    m_rows.clear();
    m_atlasSide = 0;
    m_atlasHeight = 0;
    m_atlasNumber = 0;
}
