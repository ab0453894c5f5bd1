#include "MyLocationController.h"

#include <cmath>
#include <limits>

#include "ControlImages.h"
#include "MapController.h"
#include "MapControls.h"
#include "MapGestureHandler.h"
#include "MyLocationImageView.h"
#include "OverlayConversion.h"
#include "QIVMapView.h"
#include "QIVMapViewPrivate.h"
#include "QIVUISettings.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

namespace {

// The engine draws an icon's pixels for a screen of 326 dots per inch (two
// pixels a point, where a view point is 160 dpi): an icon of n pixels
// covers n x dpi / 326 screen pixels, divided by the icon's scale.
constexpr double kEngineIconPixelsPerPoint = 326.0 / 160.0;

}  // namespace

MyLocationController::MyLocationController(QIVMapView* view, QIVMapViewPrivate* map,
                                           MapControls* controls)
    : QObject(view), m_view(view), m_map(map), m_controls(controls), m_manager(this) {
    connect(&m_manager, &MyLocationManager::didUpdateLocations, this,
            &MyLocationController::locationUpdated);
    connect(&m_manager, &MyLocationManager::didUpdateHeading, this,
            &MyLocationController::headingUpdated);
    m_designDot = m_map->settings()->myLocationMarker().isNull();
    loadDot();
    connectMap();
}

void MyLocationController::connectMap() {
    QIVUISettings* settings = m_map->settings();
    connect(settings, &QIVUISettings::myLocationButtonChanged, this,
            &MyLocationController::showInEngine);
    // A new image set brings its dot, even over the application's marker.
    connect(settings, &QIVUISettings::buttonTypeChanged, this, [this] {
        m_designDot = true;
        loadDot();
        iconToEngine();
    });
    connect(settings, &QIVUISettings::myLocationMarkerChanged, this, [this](const QImage& marker) {
        if (marker.isNull()) return;
        m_designDot = false;
        loadDot();
        iconToEngine();
    });
    // An engine made anew (a new GL context) starts without the position.
    connect(m_view, &QIVMapView::readyChanged, this, [this](bool ready) {
        if (!ready) return;
        loadDot();
        showInEngine();
    });
    // On a screen of another density the icon is made for its pixels.
    connect(&m_map->map(), &MapController::densityChanged, this, [this] {
        loadDot();
        iconToEngine();
    });
    // The wedge keeps pointing along the heading as the map turns.
    connect(m_view, &QIVMapView::cameraChanged, this, &MyLocationController::turnInEngine);
    connect(m_map->gestures(), &MapGestureHandler::longPressed, this,
            &MyLocationController::endHeadingUp);
}

void MyLocationController::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        m_manager.start();
    } else {
        m_manager.stop();
        setFollowing(false);
        endHeadingUp();
    }
    showInEngine();
    emit m_view->myLocationEnabledChanged(enabled);
}

void MyLocationController::setHeadingUp(bool headingUp) {
    if (headingUp == m_headingUp) return;
    m_headingUp = headingUp;
    emit m_view->headingUpChanged(headingUp);
    if (headingUp && m_heading) headingUpdated(*m_heading);
}

void MyLocationController::setAnimateFollow(bool animate, double seconds) {
    m_animateFollow = animate;
    m_followSeconds = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

void MyLocationController::buttonTapped() {
    if (m_enabled) {
        endHeadingUp();
        m_map->stopGestureMotion();
        setFollowing(true);
        moveToLocation();
    }
    emit m_view->didTapMyLocationButton();
}

void MyLocationController::userMoved() {
    setFollowing(false);
    endHeadingUp();
}

void MyLocationController::endHeadingUp() {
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
    placeInEngine();
    if (m_following || m_headingUp) moveToLocation();
}

void MyLocationController::headingUpdated(double degrees) {
    m_heading = degrees;
    if (m_icon.setPointing(true)) iconToEngine();
    if (m_headingUp) {
        // North stands as far anticlockwise from up as the device faces
        // clockwise from north.
        QIVCameraPosition camera = m_view->camera();
        camera.setBearing(std::fmod(360.0 - degrees, 360.0));
        m_map->followCamera(camera);
    }
    turnInEngine();
}

void MyLocationController::moveToLocation() {
    if (!m_location.isValid()) return;
    QIVCameraPosition camera = m_view->camera();
    camera.setTarget(m_location.coordinate());
    // Heading-up keeps the position under the camera as it turns.
    const bool animate = m_animateFollow && !m_headingUp;
    m_map->followCamera(camera, animate ? m_followSeconds : 0.0);
}

void MyLocationController::loadDot() {
    if (m_designDot) {
        const int set = ControlImages::setFor(m_map->settings()->buttonType());
        m_icon.setDot(ControlImages::image(QStringLiteral("icon_current"), set,
                                           m_view->devicePixelRatioF() * kEngineIconPixelsPerPoint));
    } else {
        m_icon.setDot(m_map->settings()->myLocationMarker());
    }
}

bool MyLocationController::isShown() const {
    return m_enabled && m_map->settings()->myLocationButton();
}

qiv::UserDataController* MyLocationController::engineObjects() const {
    qiv::VeltarEngine* engine = m_map->engine();
    return engine ? &engine->getUserDataController() : nullptr;
}

void MyLocationController::showInEngine() {
    qiv::UserDataController* objects = engineObjects();
    if (!objects) return;
    const bool shown = isShown();
    objects->setMyLocationEnable(shown, shown);
    if (shown) {
        iconToEngine();
        objects->setMyLocationAccuracyColor(
            {kAccuracyColour[0], kAccuracyColour[1], kAccuracyColour[2], kAccuracyColour[3]});
        placeInEngine();
    }
    m_view->update();
}

void MyLocationController::iconToEngine() {
    qiv::UserDataController* objects = engineObjects();
    const qreal screenRatio = m_view->devicePixelRatioF();
    const QImage image = m_icon.image(screenRatio * kEngineIconPixelsPerPoint);
    if (!objects || image.isNull()) return;
    // Divided by the screen's pixel ratio, the icon covers its points.
    objects->setMyLocationImage(OverlayConversion::icon(image), float(screenRatio));
    m_view->update();
}

void MyLocationController::placeInEngine() {
    qiv::UserDataController* objects = engineObjects();
    if (!objects || !isShown() || !m_location.isValid()) return;
    const double radius = MyLocationManager::accuracyRadius(m_location);
    // A fix without accuracies has no circle.
    const double accuracy = radius > 0.0 ? radius : std::numeric_limits<double>::quiet_NaN();
    const QGeoCoordinate at = m_location.coordinate();
    objects->setMyLocation(qiv::LatLng(at.latitude(), at.longitude()), iconBearing(), accuracy);
    m_view->update();
}

void MyLocationController::turnInEngine() {
    qiv::UserDataController* objects = engineObjects();
    if (objects && m_heading) objects->setMyLocationBearing(iconBearing());
}

double MyLocationController::iconBearing() const {
    // North stands `bearing` clockwise from up; the device faces the
    // heading clockwise from north.
    return m_heading ? std::fmod(m_view->camera().bearing() + *m_heading, 360.0) : 0.0;
}
