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

bool LabelPlacementInputs::operator==(const LabelPlacementInputs& other) const {
    return m_view == other.m_view && m_tiles == other.m_tiles && m_imageSizes == other.m_imageSizes &&
           m_clips == other.m_clips && m_placements == other.m_placements;
}

}  // namespace qiv
