#ifndef TOLKMAPS_QT_CONTROLLAYOUT_H
#define TOLKMAPS_QT_CONTROLLAYOUT_H

#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include "TolkMapsQtInternalExport.h"

// Where a control stands on the map: in one of the four corners (0 top
// left, 1 top right, 2 bottom right, 3 bottom left) at a distance from it,
// inside the map's padding. Another corner number places it at the
// distance from the top left, without the padding. Points.
class TOLKMAPS_QT_INTERNAL_EXPORT ControlLayout {
public:
    // A control's own distances, for a pad that is not above 0 in both
    // components, and the corner that -1 stands for.
    struct Defaults {
        QPointF pad;
        qint64 corner;
    };
    static constexpr Defaults kCompass{QPointF(10, 30), 1};
    static constexpr Defaults kScaleBar{QPointF(30, 10), 2};
    static constexpr Defaults kMyLocationButton{QPointF(10, 30), 3};
    static constexpr Defaults kFloorPicker{QPointF(30, 50), 3};

    // The top left of a control of `control` size.
    static QPoint place(const QSize& view, const QSize& control, const QMarginsF& padding,
                        const QPointF& pad, qint64 corner, const Defaults& defaults);
};

#endif
