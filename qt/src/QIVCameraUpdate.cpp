/*
 * Builds QIVCameraUpdate values, each starting from a default-constructed update with one or two
 * fields set. The map view reads these fields later to work out the move. setTarget, setCamera and
 * fitBounds set paddingApply; zoom and scroll updates leave it false.
 */
#include "QIVCameraUpdate.h"

QIVCameraUpdate::QIVCameraUpdate() = default;

// Assigning a fresh default object keeps the header's field initialisers the single source of the
// "nothing to do" values.
void QIVCameraUpdate::reset() { *this = QIVCameraUpdate(); }

QIVCameraUpdate QIVCameraUpdate::zoomIn() { return zoomBy(1.0f); }

QIVCameraUpdate QIVCameraUpdate::zoomOut() { return zoomBy(-1.0f); }

QIVCameraUpdate QIVCameraUpdate::zoomBy(float delta) {
    QIVCameraUpdate update;
    update.delta = delta;
    return update;
}

// Because 0 means unset, zoomTo(0) compares equal to an empty update.
QIVCameraUpdate QIVCameraUpdate::zoomTo(float zoom) {
    QIVCameraUpdate update;
    update.zoom = zoom;
    return update;
}

QIVCameraUpdate QIVCameraUpdate::setTarget(const QGeoCoordinate& target) {
    QIVCameraUpdate update;
    update.target = target;
    // The flag is needed because target alone cannot tell "move here" apart from the default
    // invalid coordinate.
    update.targetExist = true;
    update.paddingApply = true;
    return update;
}

// Built on setTarget(target), so targetExist and paddingApply are already set.
QIVCameraUpdate QIVCameraUpdate::setTarget(const QGeoCoordinate& target, float zoom) {
    QIVCameraUpdate update = setTarget(target);
    update.zoom = zoom;
    return update;
}

QIVCameraUpdate QIVCameraUpdate::setCamera(const QIVCameraPosition& camera) {
    QIVCameraUpdate update;
    update.camera = camera;
    update.paddingApply = true;
    return update;
}

QIVCameraUpdate QIVCameraUpdate::fitBounds(const QIVCoordinateBounds& bounds) {
    QIVCameraUpdate update;
    update.bounds = bounds;
    update.paddingApply = true;
    return update;
}

// edgeInsets stays at -1 on every side, so every side takes `padding`.
QIVCameraUpdate QIVCameraUpdate::fitBounds(const QIVCoordinateBounds& bounds, double padding) {
    QIVCameraUpdate update = fitBounds(bounds);
    update.padding = padding;
    return update;
}

// padding stays at 64, so a side given as -1 takes 64: insets (10, -1, 10, -1) fit with 10 at left
// and right and 64 at top and bottom.
QIVCameraUpdate QIVCameraUpdate::fitBounds(const QIVCoordinateBounds& bounds,
                                           const QMarginsF& edgeInsets) {
    QIVCameraUpdate update = fitBounds(bounds);
    update.edgeInsets = edgeInsets;
    return update;
}

QIVCameraUpdate QIVCameraUpdate::scrollBy(double x, double y) {
    QIVCameraUpdate update;
    update.moveX = x;
    update.moveY = y;
    return update;
}

// targetPoint replaces the default (-1, -1), which would mean the view's centre.
QIVCameraUpdate QIVCameraUpdate::zoomBy(float delta, const QPointF& point) {
    QIVCameraUpdate update = zoomBy(delta);
    update.targetPoint = point;
    return update;
}

bool QIVCameraUpdate::operator==(const QIVCameraUpdate& other) const {
    // Two invalid targets count as equal without comparing their contents; a valid and an invalid
    // target differ.
    const bool sameTarget = target.isValid() == other.target.isValid() &&
                            (!target.isValid() || target == other.target);
    // camera and bounds compare as optionals: two empty ones are equal, and two filled ones use
    // their own operator==.
    return zoom == other.zoom && delta == other.delta && sameTarget &&
           targetExist == other.targetExist && targetPoint == other.targetPoint &&
           camera == other.camera && moveX == other.moveX && moveY == other.moveY &&
           bounds == other.bounds && edgeInsets == other.edgeInsets && padding == other.padding &&
           paddingApply == other.paddingApply;
}
