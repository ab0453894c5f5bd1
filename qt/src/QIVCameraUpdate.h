#ifndef TOLKMAPS_QT_QIVCAMERAUPDATE_H
#define TOLKMAPS_QT_QIVCAMERAUPDATE_H

#include <QGeoCoordinate>
#include <QMarginsF>
#include <QMetaType>
#include <QPointF>
#include <optional>

#include "QIVCameraPosition.h"
#include "QIVCoordinateBounds.h"
#include "TolkMapsQtExport.h"

/// A recipe for moving the camera that a map view applies (moveCamera) or
/// animates (animateWithCameraUpdate). Every factory starts from reset().
/// Distances: view points unless named pixels; zoom in levels.
class TOLKMAPS_QT_EXPORT QIVCameraUpdate {
public:
    /// The inset on every side of a fit, in points.
    static constexpr double kDefaultPadding = 64.0;

    QIVCameraUpdate();
    /// Every field back to "nothing to do".
    void reset();

    static QIVCameraUpdate zoomIn();
    static QIVCameraUpdate zoomOut();
    static QIVCameraUpdate zoomBy(float delta);
    static QIVCameraUpdate zoomTo(float zoom);
    static QIVCameraUpdate setTarget(const QGeoCoordinate& target);
    static QIVCameraUpdate setTarget(const QGeoCoordinate& target, float zoom);
    static QIVCameraUpdate setCamera(const QIVCameraPosition& camera);
    static QIVCameraUpdate fitBounds(const QIVCoordinateBounds& bounds);
    static QIVCameraUpdate fitBounds(const QIVCoordinateBounds& bounds, double padding);
    static QIVCameraUpdate fitBounds(const QIVCoordinateBounds& bounds, const QMarginsF& edgeInsets);
    /// Scrolls by pixels.
    static QIVCameraUpdate scrollBy(double x, double y);
    /// Zooms by `delta` keeping the ground under `point` (view points) in place.
    static QIVCameraUpdate zoomBy(float delta, const QPointF& point);

    /// Absolute zoom; 0 means not set.
    double zoom = 0.0;
    /// Added to the current (or the new absolute) zoom; 0 means none.
    double delta = 0.0;
    /// The new centre, used only when targetExist.
    QGeoCoordinate target;
    bool targetExist = false;
    /// The point (view points) that stays fixed; -1 in an axis means the
    /// view's centre in that axis.
    QPointF targetPoint{-1.0, -1.0};
    /// A whole camera to move to.
    std::optional<QIVCameraPosition> camera;
    /// Scroll distance in pixels.
    double moveX = 0.0;
    double moveY = 0.0;
    /// A box to fit into the view.
    std::optional<QIVCoordinateBounds> bounds;
    /// Insets of a fit; a side of -1 takes `padding` instead.
    QMarginsF edgeInsets{-1.0, -1.0, -1.0, -1.0};
    double padding = kDefaultPadding;
    /// An animated application first recomputes the view's padding offset.
    bool paddingApply = false;

    bool operator==(const QIVCameraUpdate& other) const;
    bool operator!=(const QIVCameraUpdate& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(QIVCameraUpdate)

#endif
