#ifndef TOLKMAPS_DRAW_LABELVIEW_H
#define TOLKMAPS_DRAW_LABELVIEW_H

#include <array>
#include <cstdint>
#include <string>

namespace qiv {

// Everything of the view that decides where a frame's labels land and which
// of them fit: camera, angles, world size of a pixel, window size, frame
// origin, visible box, pixel scale and depth growth, with the design set and
// the generation of its icon images. Two frames with equal views place the
// same labels alike.
struct LabelView {
    std::array<double, 19> numbers{};
    std::string designName;
    uint64_t iconGeneration = 0;

    bool operator==(const LabelView& other) const {
        return numbers == other.numbers && designName == other.designName &&
               iconGeneration == other.iconGeneration;
    }
    bool operator!=(const LabelView& other) const { return !(*this == other); }
};

}  // namespace qiv

#endif
