/*
 * Keeps a copy of the inputs of one label placement: view, placements, clips, image sizes per tile
 * and the tiles that have images. matches compares a later set of inputs against this copy.
 */
#include "LabelPlacementInputs.h"

namespace qiv {

LabelPlacementInputs::LabelPlacementInputs(const LabelView& view,
                                           const std::map<std::string, const K7DataGroup*>& tiles,
                                           const AtlasPlacementMap& placements, const AtlasImageMap& images,
                                           const Clips& clips)
    : m_view(view), m_placements(placements), m_clips(clips) {
    // Only tiles with atlas images have their labels read.
    for (const auto& [key, tile] : tiles) {
        if (images.count(key) != 0) m_tiles.emplace(key, tile);
    }
    for (const auto& [key, tileImages] : images) {
        auto& sizes = m_imageSizes[key];
        for (const AtlasImage& image : tileImages) sizes.emplace_back(image.width, image.height);
    }
}

bool LabelPlacementInputs::matches(const LabelView& view, const std::map<std::string, const K7DataGroup*>& tiles,
                                   const AtlasPlacementMap& placements, const AtlasImageMap& images,
                                   const Clips& clips) const {
    // Images are compared by width and height only, per tile key and in order.
    if (!(m_view == view) || m_clips != clips || m_placements != placements) return false;
    if (m_imageSizes.size() != images.size()) return false;
    for (const auto& [key, tileImages] : images) {
        const auto sizes = m_imageSizes.find(key);
        if (sizes == m_imageSizes.end() || sizes->second.size() != tileImages.size()) return false;
        for (size_t index = 0; index < tileImages.size(); ++index) {
            const auto& [width, height] = sizes->second[index];
            if (width != tileImages[index].width || height != tileImages[index].height) return false;
        }
    }
    size_t read = 0;
    // Tiles are compared by pointer, and only those with images count. The final check read ==
    // m_tiles.size() catches a kept tile that has gone: e.g. kept {a, b} with images for both,
    // then new tiles {a} with the same images, gives read 1 against 2 and so false.
    for (const auto& [key, tile] : tiles) {
        if (images.count(key) == 0) continue;
        const auto kept = m_tiles.find(key);
        if (kept == m_tiles.end() || kept->second != tile) return false;
        ++read;
    }
    return read == m_tiles.size();
}

}  // namespace qiv
