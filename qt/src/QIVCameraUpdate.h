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

    /// Nothing to do, as reset() leaves it.
    QIVCameraUpdate();
    /// Every field back to "nothing to do".
    void reset();

    /// One zoom level in.
    static QIVCameraUpdate zoomIn();
    /// One zoom level out.
    static QIVCameraUpdate zoomOut();
    /// `delta` zoom levels in (out when negative), about the view's centre.
    static QIVCameraUpdate zoomBy(float delta);
    /// To zoom level `zoom`, keeping the target.
    static QIVCameraUpdate zoomTo(float zoom);
    /// Centres `target` (degrees), keeping the zoom.
    static QIVCameraUpdate setTarget(const QGeoCoordinate& target);
    /// Centres `target` (degrees) at zoom level `zoom`.
    static QIVCameraUpdate setTarget(const QGeoCoordinate& target, float zoom);
    /// To `camera` as a whole: target, zoom, bearing and viewing angle.
    static QIVCameraUpdate setCamera(const QIVCameraPosition& camera);
    /// The closest camera that shows all of `bounds` inside
    /// kDefaultPadding points on every side.
    static QIVCameraUpdate fitBounds(const QIVCoordinateBounds& bounds);
    /// As fitBounds(bounds) with `padding` points on every side.
    static QIVCameraUpdate fitBounds(const QIVCoordinateBounds& bounds, double padding);
    /// As fitBounds(bounds) with the insets, in points, of each side.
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
    /// Whether the update moves to `target`.
    bool targetExist = false;
    /// The point (view points) that stays fixed; -1 in an axis means the
    /// view's centre in that axis.
    QPointF targetPoint{-1.0, -1.0};
    /// A whole camera to move to.
    std::optional<QIVCameraPosition> camera;
    ///@{
    /// Scroll distance in pixels.
    double moveX = 0.0;
    double moveY = 0.0;
    ///@}
    /// A box to fit into the view.
    std::optional<QIVCoordinateBounds> bounds;
    ///@{
    /// Insets of a fit in points; a side of -1 takes `padding` (points) instead.
    QMarginsF edgeInsets{-1.0, -1.0, -1.0, -1.0};
    double padding = kDefaultPadding;
    ///@}
    /// An animated application first recomputes the view's padding offset.
    bool paddingApply = false;

    ///@{
    /// Field by field; invalid targets compare equal.
    bool operator==(const QIVCameraUpdate& other) const;
    bool operator!=(const QIVCameraUpdate& other) const { return !(*this == other); }
    ///@}
};

Q_DECLARE_METATYPE(QIVCameraUpdate)

#endif
