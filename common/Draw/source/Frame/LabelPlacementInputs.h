#ifndef TOLKMAPS_DRAW_LABELPLACEMENTINPUTS_H
#define TOLKMAPS_DRAW_LABELPLACEMENTINPUTS_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LabelView.h"
#include "TextAtlasManager.h"

class K7DataGroup;

namespace qiv {

// Everything a placement of the map's labels reads: the view, the tiles
// whose labels are read (by key, with the keys a stand-in's labels are
// clipped to), the text placements in their atlases and the atlas image
// sizes. A placement made from equal inputs on a fresh collision area is
// the same placement, so it can be kept and reused.
//
// Tiles are compared by address: the caller keeps the tiles of the last
// placement alive until the next, so that an equal address is the same tile.
class LabelPlacementInputs {
public:
    // The stand-ins' clips: by tile key, the keys its labels are kept to.
    using Clips = std::map<std::string, std::vector<std::string>>;

    LabelPlacementInputs(const LabelView& view, const std::map<std::string, const K7DataGroup*>& tiles,
                         const AtlasPlacementMap& placements, const AtlasImageMap& images, const Clips& clips);

    // Whether these inputs equal the ones given, compared in place so that
    // a frame that changed nothing copies nothing.
    bool matches(const LabelView& view, const std::map<std::string, const K7DataGroup*>& tiles,
                 const AtlasPlacementMap& placements, const AtlasImageMap& images, const Clips& clips) const;

private:
    LabelView m_view;
    std::map<std::string, const K7DataGroup*> m_tiles;
    AtlasPlacementMap m_placements;
    std::map<std::string, std::vector<std::pair<uint32_t, uint32_t>>> m_imageSizes;
    Clips m_clips;
};

}  // namespace qiv

#endif
