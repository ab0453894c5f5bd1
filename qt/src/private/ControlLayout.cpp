/*
 * Turns a corner number, a distance and the map's padding into a control's top left, falling back
 * to the control's defaults for a pad not above 0 in both components or a corner of -1.
 */
#include "ControlLayout.h"

#include <cmath>

QPoint ControlLayout::place(const QSize& view, const QSize& control, const QMarginsF& padding,
                            const QPointF& pad, qint64 corner, const Defaults& defaults) {
    const QPointF distance = pad.x() > 0 && pad.y() > 0 ? pad : defaults.pad;
    if (corner == -1) corner = defaults.corner;
    const double h = float(distance.x());
    const double v = float(distance.y());
    const double left = h + padding.left();
    // e.g. view 400x300, control 40x40, pad (10, 30), no padding, corner 2: right is 400-40-10 =
    // 350 and bottom is 300-40-30 = 230.
    const double right = view.width() - control.width() - h - padding.right();
    const double top = v + padding.top();
    const double bottom = view.height() - control.height() - v - padding.bottom();
    switch (corner) {
        case 0:
            return QPoint(int(std::lround(left)), int(std::lround(top)));
        case 1:
            return QPoint(int(std::lround(right)), int(std::lround(top)));
        case 2:
            return QPoint(int(std::lround(right)), int(std::lround(bottom)));
        case 3:
            return QPoint(int(std::lround(left)), int(std::lround(bottom)));
        default:
            // Here the padding is left out.
            return QPoint(int(std::lround(h)), int(std::lround(v)));
    }
}
