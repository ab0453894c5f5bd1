#include "MyLocationController.h"

#include <cmath>

#include "MapControls.h"
#include "MyLocationImageView.h"
#include "MyLocationLayer.h"
#include "QIVMapView.h"
#include "QIVMapViewPrivate.h"

MyLocationController::MyLocationController(QIVMapView* view, QIVMapViewPrivate* map,
                                           MapControls* controls)
    : QObject(view), m_view(view), m_map(map), m_controls(controls), m_manager(this) {
    connect(&m_manager, &MyLocationManager::didUpdateLocations, this,
            &MyLocationController::locationUpdated);
    connect(&m_manager, &MyLocationManager::didUpdateHeading, this,
            &MyLocationController::headingUpdated);
}

void MyLocationController::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        m_manager.start();
    } else {
        m_manager.stop();
        setFollowing(false);
        m_headingUp = false;
    }
    refreshDot();
    emit m_view->myLocationEnabledChanged(enabled);
}

void MyLocationController::setHeadingUp(bool headingUp) {
    if (headingUp == m_headingUp) return;
    m_headingUp = headingUp;
    emit m_view->headingUpChanged(headingUp);
    if (headingUp && m_heading) headingUpdated(*m_heading);
}

void MyLocationController::buttonTapped() {
    if (m_enabled) {
        m_map->stopGestureMotion();
        setFollowing(true);
        moveToLocation();
    }
    emit m_view->didTapMyLocationButton();
}

void MyLocationController::userMoved() {
    setFollowing(false);
    if (!m_headingUp) return;
    m_headingUp = false;
    emit m_view->headingUpChanged(false);
}

void MyLocationController::setFollowing(bool following) {
    m_following = following;
    m_controls->myLocationButton()->setFollowing(following);
}

void MyLocationController::locationUpdated(const QGeoPositionInfo& location) {
    m_location = location;
    emit m_view->myLocationChanged(location);
    if (m_following || m_headingUp) moveToLocation();
    refreshDot();
}

void MyLocationController::headingUpdated(double degrees) {
    m_heading = degrees;
    if (m_headingUp) {
        // North stands as far anticlockwise from up as the device faces
        // clockwise from north.
        QIVCameraPosition camera = m_view->camera();
        camera.setBearing(std::fmod(360.0 - degrees, 360.0));
        m_map->followCamera(camera);
    }
    refreshDot();
}

void MyLocationController::moveToLocation() {
    if (!m_location.isValid()) return;
    QIVCameraPosition camera = m_view->camera();
    camera.setTarget(m_location.coordinate());
    m_map->followCamera(camera);
}

void MyLocationController::refreshDot() {
    MyLocationLayer* layer = m_controls->myLocationLayer();
    if (!m_enabled || !m_location.isValid() || !m_map->isReady()) {
        layer->hideDot();
        return;
    }
    const double metresPerPoint = m_map->metresPerPoint();
    const double radius = MyLocationManager::accuracyRadius(m_location);
    std::optional<double> direction;
    if (m_heading) direction = m_view->camera().bearing() + *m_heading;
    layer->place(m_view->pointForCoordinate(m_location.coordinate()),
                 metresPerPoint > 0.0 ? radius / metresPerPoint : 0.0, direction);
}
