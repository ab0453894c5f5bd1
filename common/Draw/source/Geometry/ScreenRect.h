#ifndef TOLKMAPS_DRAW_SCREENRECT_H
#define TOLKMAPS_DRAW_SCREENRECT_H

namespace qiv {

// A box on the screen in pixels: its top-left corner (y down) and its size.
struct ScreenRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }

    bool operator==(const ScreenRect& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
    bool operator!=(const ScreenRect& other) const { return !(*this == other); }
};

}  // namespace qiv

#endif
