/*
 * Turns desktop input into camera moves on a MapController: a right-button or Ctrl-left drag turns
 * and tilts about the view's centre, a trackpad pinch or turn acts about the gesture point, and
 * the wheel zooms about the cursor. Only the drag keeps state between calls, a turning flag and
 * the last position.
 */
#include "DesktopGestures.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "QIVCameraPosition.h"
#include "MapController.h"

DesktopGestures::DesktopGestures(MapController* map) : m_map(map) {}

bool DesktopGestures::mousePress(QMouseEvent* event) {
    const bool turnButton =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers() & Qt::ControlModifier);
    if (!turnButton) return false;
    m_turning = true;
    m_last = event->position();
    return true;
}

bool DesktopGestures::mouseMove(QMouseEvent* event) {
    if (!m_turning) return false;
    const QPointF moved = event->position() - m_last;
    m_last = event->position();
    // The last position advances before the readiness check, so the drag does not jump once the
    // map is ready.
    if (!m_map->isReady()) return true;
    qiv::CameraPosition camera = m_map->engineCamera();
    camera.bearing =
        QIVCameraPosition::normalizeAngle(float(camera.bearing + moved.x() * kTurnPerPoint));
    // e.g. 10 points right and 5 down add 3 degrees of bearing and remove 1 of tilt.
    camera.tilt = std::clamp(camera.tilt - moved.y() * kTiltPerPoint, 0.0,
                             QIVCameraPosition::kMaxViewingAngle);
    m_map->moveByGesture(camera, QPointF(), m_map->centrePoint() * m_map->pixelRatio());
    return true;
}

bool DesktopGestures::mouseRelease(QMouseEvent*) {
    const bool wasTurning = m_turning;
    m_turning = false;
    return wasTurning;
}

bool DesktopGestures::nativeGesture(QNativeGestureEvent* event) {
    if (!m_map->isReady()) return false;
    qiv::CameraPosition camera = m_map->engineCamera();
    switch (event->gestureType()) {
        case Qt::ZoomNativeGesture:
            // The factor is kept at 0.1 or above, so a strong pinch cannot scale to zero or below.
            camera.zoom = m_map->limitZoom(
                m_map->scaledZoom(camera.zoom, std::max(0.1, 1.0 + event->value())));
            break;
        case Qt::RotateNativeGesture:
            camera.bearing =
                QIVCameraPosition::normalizeAngle(float(camera.bearing + event->value()));
            break;
        default:
            return false;
    }
    m_map->moveByGesture(camera, QPointF(), event->position() * m_map->pixelRatio());
    return true;
}

bool DesktopGestures::wheel(QWheelEvent* event) {
    // One notch of 120 zooms 0.5 levels; -240 zooms out one.
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0.0) return false;
    m_map->moveCamera(QIVCameraUpdate::zoomBy(float(notches * kWheelZoomPerNotch), event->position()),
                      true);
    return true;
}
