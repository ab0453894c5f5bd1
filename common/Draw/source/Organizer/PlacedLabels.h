#ifndef TOLKMAPS_DRAW_PLACEDLABELS_H
#define TOLKMAPS_DRAW_PLACEDLABELS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace qiv {

class GLQuadIconModel;
class GLQuadTextModel;

// The outcome of one label placement: the sprites of the labels that fit,
// one text model per tile and atlas image and one icon model, and the
// number of labels that were tried. The models are shared and never changed
// once they are part of a placement kept for reuse.
struct PlacedLabels {
    std::map<std::pair<std::string, uint16_t>, std::shared_ptr<GLQuadTextModel>> textModels;
    std::shared_ptr<GLQuadIconModel> iconModel;
    size_t labelsTried = 0;
};

}  // namespace qiv

#endif
