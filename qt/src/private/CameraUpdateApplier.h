#ifndef TOLKMAPS_QT_CAMERAUPDATEAPPLIER_H
#define TOLKMAPS_QT_CAMERAUPDATEAPPLIER_H

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include "CoordTypes.h"
#include "QIVCameraUpdate.h"

namespace qiv {
class VeltarEngine;
}

// Turns a camera update into the engine's camera for one map view and
// places it there. Cameras handled here are the view's logical cameras: the
// target is the centre of the area the view's padding leaves, which the
// engine shows shifted by the padding offset. GUI thread, GL context current.
class CameraUpdateApplier {
public:
    // What the view is like at the moment of the update.
    struct View {
        QSizeF points;
        // Pixels per point.
        double scale = 1.0;
        // The view's padding, in points.
        QMarginsF padding;
        // The shift of the padded centre from the view's centre, in pixels.
        QPointF offset;
        float minZoom = 1.0f;
        float maxZoom = 21.0f;
    };

    // A fit leaves at least this many points between its insets.
    static constexpr double kLeastFitPoints = 10.0;

    CameraUpdateApplier(qiv::VeltarEngine& engine, const View& view);

    // Applies `update` to `camera` and places the result; answers the
    // logical camera the engine took (zoom clamped, target kept inside the
    // movable area).
    qiv::CameraPosition apply(const QIVCameraUpdate& update, qiv::CameraPosition camera);
    // Places `camera`, dragged by (dx, dy) pixels about `anchor`.
    qiv::CameraPosition place(const qiv::CameraPosition& camera, double dx = 0, double dy = 0);
    qiv::CameraPosition place(const qiv::CameraPosition& camera, double dx, double dy,
                              const QPointF& anchor);
    float limitZoom(double zoom) const;

private:
    // The fixed point of a zoom in pixels: `point` (points) with -1 axes
    // taken from the view's centre.
    QPointF fixedPoint(const QPointF& point) const;
    qiv::CameraPosition fit(const QIVCameraUpdate& update, qiv::CameraPosition camera);
    // The fit's insets in points: the update's, -1 sides taking its
    // padding, each axis shrunk so that kLeastFitPoints remain.
    QMarginsF fitInsets(const QIVCameraUpdate& update) const;

    qiv::VeltarEngine& m_engine;
    View m_view;
};

#endif
