#include "QIVMapViewPrivate.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "CompassImageView.h"
#include "EngineCallbackRouter.h"
#include "EngineStartup.h"
#include "IndoorFloorListView.h"
#include "KitResources.h"
#include "MapControls.h"
#include "MapGestureHandler.h"
#include "MyLocationController.h"
#include "MyLocationImageView.h"
#include "OverlayBridge.h"
#include "QIVMapView.h"
#include "QIVServices.h"
#include "QIVUISettings.h"
#include "VeltarEngine.h"

namespace {

// Dots per inch of a display with one pixel per point.
constexpr double kDensityPerPixelRatio = 160.0;
// A flight starts coming back in at the first level where start and end
// lie fewer tiles apart than this.
constexpr double kFlightTiles = 2.0;
// Drawn until the map is ready: a neutral paper grey.
constexpr float kWaitingGrey = 0.93f;

qiv::LatLng toLatLng(const QGeoCoordinate& coordinate) {
    return qiv::LatLng(coordinate.latitude(), coordinate.longitude());
}

qiv::CameraPosition toEngine(const QIVCameraPosition& camera) {
    return qiv::CameraPosition(toLatLng(camera.target()), camera.zoom(), camera.viewingAngle(),
                               camera.bearing());
}

}  // namespace

QIVMapViewPrivate::QIVMapViewPrivate(QIVMapView* view, const QIVCameraPosition& camera)
    : m_camera(camera),
      m_minZoom(QIVMapView::kDefaultMinZoom),
      m_maxZoom(QIVMapView::kDefaultMaxZoom),
      m_overlays(std::make_unique<OverlayBridge>(view)),
      q(view),
      m_gestures(new MapGestureHandler(view, this)),
      m_desktopGestures(view, this),
      m_settings(new QIVUISettings(view)),
      m_controls(new MapControls(view, m_settings)),
      m_location(new MyLocationController(view, this, m_controls)),
      m_engineId(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()) {
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_retryTimer, &QTimer::timeout, this, &QIVMapViewPrivate::requestFrame);
    connectSettings();
}

void QIVMapViewPrivate::connectSettings() {
    MapGestureHandler* gestures = m_gestures;
    connect(m_settings, &QIVUISettings::scrollGesturesChanged, gestures,
            &MapGestureHandler::setScrollEnabled);
    connect(m_settings, &QIVUISettings::zoomGesturesChanged, gestures,
            &MapGestureHandler::setZoomEnabled);
    connect(m_settings, &QIVUISettings::tiltGesturesChanged, gestures,
            &MapGestureHandler::setTiltEnabled);
    connect(m_settings, &QIVUISettings::rotateGesturesChanged, gestures,
            &MapGestureHandler::setRotateEnabled);
    connect(m_settings, &QIVUISettings::indoorEnabledChanged, this, [this](bool enabled) {
        if (!m_engine) return;
        m_engine->setIndoorEnabled(enabled);
        requestFrame();
    });
    connect(m_controls->floorPicker(), &IndoorFloorListView::floorChosen, this, &QIVMapViewPrivate::selectFloor);
    connect(m_controls->compass(), &TappableControl::tapped, this, &QIVMapViewPrivate::northReset);
    connect(m_controls->myLocationButton(), &TappableControl::tapped, m_location,
            &MyLocationController::buttonTapped);
}

QIVMapViewPrivate::~QIVMapViewPrivate() = default;

void QIVMapViewPrivate::startKit() {
    QIVServices* services = QIVServices::sharedService();
    connect(services, &QIVServices::startupFinished, this, [this, services](bool ok) {
        if (m_kitReady) return;
        if (!ok) {
            fail(services->errorString());
            return;
        }
        m_kitReady = true;
        if (!m_glReady) return;
        q->makeCurrent();
        createEngine();
        q->doneCurrent();
    });
    services->start(int(q->devicePixelRatioF() * kDensityPerPixelRatio));
}

void QIVMapViewPrivate::glInitialized() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !context->isOpenGLES() || context->format().majorVersion() < 2) {
        fail(QStringLiteral("no OpenGL ES 2.0 context"));
        return;
    }
    // A context can go (the widget moves to another window): the engine's
    // GL state goes with it and is made again in the next context.
    connect(context, &QOpenGLContext::aboutToBeDestroyed, this, &QIVMapViewPrivate::releaseGL,
            Qt::UniqueConnection);
    m_glReady = true;
    createEngine();
}

void QIVMapViewPrivate::releaseGL() {
    cancelAnimation();
    q->makeCurrent();
    destroyEngine();
    q->doneCurrent();
    m_glReady = false;
}

void QIVMapViewPrivate::shutdown() {
    // The view is going: no callbacks from the animation any more, and no
    // overlay keeps it.
    delete m_task;
    m_overlays->releaseAll();
    q->makeCurrent();
    destroyEngine();
    q->doneCurrent();
}

void QIVMapViewPrivate::fail(const QString& reason) {
    m_error = reason;
    emit q->failed(reason);
}

void QIVMapViewPrivate::createEngine() {
    if (m_engine || !m_glReady || !m_kitReady) return;
    m_engine = std::make_unique<qiv::VeltarEngine>(m_engineId);
    m_engine->setFontPath({{"jpn", KitResources::labelFont().toStdString()}});
    chooseMapType();
    m_dpi = 0;
    m_surfacePixels = QSize();
    const int status = m_engine->initializeMap(m_mapType.toStdString());
    if (status != 0) {
        m_engine.reset();
        fail(QStringLiteral("the map could not start (status %1)").arg(status));
        return;
    }
    EngineCallbackRouter::add(
        m_engineId, this, [this] { reportOutOfArea(); },
        [this](const std::vector<int>& floors, int selected) { reportFloors(floors, selected); });
    m_engine->setIndoorEnabled(m_settings->indoorEnabled());
    applyMovableArea();
    m_mapCamera = toEngine(m_camera);
    followSurface();
    m_mapCamera = applier().place(m_mapCamera);
    for (const QIVCameraUpdate& update : m_pendingUpdates) m_mapCamera = applier().apply(update, m_mapCamera);
    m_pendingUpdates.clear();
    m_error.clear();
    m_engine->setUserObjectRegionVisible(m_overlayRegionsVisible);
    m_overlays->engineCreated();
    emit q->mapTypeListChanged(m_mapTypes);
    emit q->readyChanged(true);
    reportCamera(true);
}

void QIVMapViewPrivate::chooseMapType() {
    m_mapTypes.clear();
    for (const std::string& name : m_engine->getDesignFileNameList()) {
        m_mapTypes << QString::fromStdString(name);
    }
    // The application's choice stands when the kit has it.
    if (m_mapTypes.contains(m_mapType)) return;
    const QString chosen = m_mapTypes.isEmpty() ? QString::fromLatin1(QIVMapView::kDefaultMapType)
                                                : m_mapTypes.first();
    if (chosen == m_mapType) return;
    m_mapType = chosen;
    emit q->mapTypeChanged(m_mapType);
}

void QIVMapViewPrivate::destroyEngine() {
    if (!m_engine) return;
    EngineCallbackRouter::remove(m_engineId);
    m_engine.reset();
    if (!m_floors.isEmpty()) reportFloors({}, m_selectedFloor);
    emit q->readyChanged(false);
}

void QIVMapViewPrivate::followSurface() {
    const qreal ratio = q->devicePixelRatioF();
    const int dpi = int(ratio * kDensityPerPixelRatio);
    const QSize pixels(int(q->width() * ratio), int(q->height() * ratio));
    const bool densityChanged = dpi != m_dpi;
    const bool sizeChanged = pixels != m_surfacePixels;
    if (densityChanged) m_engine->setDensity(dpi);
    if (sizeChanged) m_engine->setWindowSize(pixels.width(), pixels.height());
    m_dpi = dpi;
    m_surfacePixels = pixels;
    // The camera takes a new size or density at its next move.
    if (densityChanged || sizeChanged) m_mapCamera = applier().place(m_mapCamera);
}

CameraUpdateApplier QIVMapViewPrivate::applier() const {
    CameraUpdateApplier::View view;
    view.points = q->size();
    view.scale = q->devicePixelRatioF();
    view.padding = m_padding;
    view.offset = QPointF((m_padding.left() - m_padding.right()) / 2.0,
                          (m_padding.top() - m_padding.bottom()) / 2.0) * view.scale;
    view.minZoom = m_minZoom;
    view.maxZoom = m_maxZoom;
    return CameraUpdateApplier(*m_engine, view);
}

void QIVMapViewPrivate::paint() {
    m_frameRequested = false;
    if (!m_engine) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(kWaitingGrey, kWaitingGrey, kWaitingGrey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    followSurface();
    QElapsedTimer clock;
    clock.start();
    m_lastResult = m_engine->drawMap();
    m_lastFrameMilliseconds = clock.nsecsElapsed() / 1e6;
    m_framePainted = true;
}

void QIVMapViewPrivate::reportStatus(int result) {
    const bool serviceFailed = result != qiv::VeltarEngine::kFrameIncomplete &&
                               result != qiv::VeltarEngine::kFrameComplete;
    if (serviceFailed && m_error.isEmpty()) {
        fail(QStringLiteral("the map service answers status %1").arg(result));
    }
}

void QIVMapViewPrivate::frameSwapped() {
    // The window is composed again for its other widgets too: only a swap
    // that shows a new frame counts.
    if (!m_engine || !m_framePainted) return;
    m_framePainted = false;
    m_overlays->placeMarkers();
    emit q->frameDrawn(m_lastResult, m_lastFrameMilliseconds);
    m_gestures->frameDrawn();
    followFrame();
    reportStatus(m_lastResult);
    if (m_lastResult == qiv::VeltarEngine::kFrameIncomplete) {
        const QScreen* screen = q->screen();
        const double hertz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
        m_retryTimer.start(std::max(1, int(1000.0 / hertz)));
        return;
    }
    if (m_lastResult != qiv::VeltarEngine::kFrameComplete) return;
    emit q->frameComplete();
    if (m_task || m_idleSent || m_frameRequested) return;
    m_idleSent = true;
    emit q->idleAtCameraPosition(m_camera);
}

void QIVMapViewPrivate::followFrame() {
    m_controls->follow(m_camera.bearing(), metresPerPoint());
}

double QIVMapViewPrivate::metresPerPoint() const {
    return m_engine ? m_engine->getPixelDistance() * q->devicePixelRatioF() : 0.0;
}

void QIVMapViewPrivate::setOverlayRegionsVisible(bool visible) {
    m_overlayRegionsVisible = visible;
    if (m_engine) m_engine->setUserObjectRegionVisible(visible);
    q->update();
}

void QIVMapViewPrivate::releaseMemory() {
    if (!m_engine) return;
    q->makeCurrent();
    m_engine->clearMemoryCache();
    q->doneCurrent();
    requestFrame();
}

void QIVMapViewPrivate::requestFrame() {
    m_frameRequested = true;
    q->update();
}

void QIVMapViewPrivate::moveCamera(const QIVCameraUpdate& update, bool gesture) {
    cancelAnimation();
    stopGestureMotion();
    m_location->userMoved();
    if (!m_engine) {
        // Kept for the engine; a whole camera also shows at once in the property.
        if (update.camera) {
            m_pendingUpdates.clear();
            storeCamera(*update.camera);
        } else {
            m_pendingUpdates.push_back(update);
        }
        return;
    }
    moveCameraCore(update, true, gesture);
}

void QIVMapViewPrivate::moveByGesture(const qiv::CameraPosition& camera, const QPointF& drag,
                                      const QPointF& anchor) {
    if (!m_engine) return;
    cancelAnimation();
    m_location->userMoved();
    emit q->willMove(true);
    m_mapCamera = applier().place(camera, drag.x(), drag.y(), anchor);
    reportCamera(true);
}

float QIVMapViewPrivate::limitZoom(double zoom) const {
    return std::clamp(float(zoom), m_minZoom, m_maxZoom);
}

double QIVMapViewPrivate::scaledZoom(double zoom, double scale) const {
    return m_engine->calcZoomLevel(zoom, scale);
}

void QIVMapViewPrivate::moveCameraCore(const QIVCameraUpdate& update, bool notify, bool gesture) {
    emit q->willMove(gesture);
    m_mapCamera = applier().apply(update, m_mapCamera);
    reportCamera(notify);
    requestFrame();
}

QIVCameraPosition QIVMapViewPrivate::publicCamera() const {
    QIVCameraPosition camera;
    camera.setTarget(QGeoCoordinate(m_mapCamera.target.latitude, m_mapCamera.target.longitude));
    camera.setZoom(float(m_mapCamera.zoom));
    camera.setBearing(m_mapCamera.bearing < 0.0 ? m_mapCamera.bearing + 360.0 : m_mapCamera.bearing);
    camera.setViewingAngle(m_mapCamera.tilt);
    return camera;
}

void QIVMapViewPrivate::storeCamera(const QIVCameraPosition& camera) {
    if (camera == m_camera) return;
    m_camera = camera;
    emit q->cameraChanged(m_camera);
}

void QIVMapViewPrivate::reportCamera(bool notify) {
    storeCamera(publicCamera());
    if (!notify) return;
    m_reportedCamera = m_mapCamera;
    m_idleSent = false;
    emit q->didChangeCameraPosition(m_camera);
    requestFrame();
}

void QIVMapViewPrivate::reportIfMovedSinceReport() {
    if (m_engine && !(m_mapCamera == m_reportedCamera)) reportCamera(true);
}

double QIVMapViewPrivate::bestZoom(const QIVCameraPosition& start,
                                   const QIVCameraPosition& end) const {
    const qiv::LatLng from = toLatLng(start.target());
    const qiv::LatLng to = toLatLng(end.target());
    double level = start.zoom();
    while (level >= m_minZoom && m_engine->calcDistance(from, to, level, level) >= kFlightTiles) {
        level -= 1.0;
    }
    // Never out of the view's limits, however far the flight.
    return std::clamp(level, double(m_minZoom), double(m_maxZoom));
}

void QIVMapViewPrivate::animateTo(const QIVCameraPosition& target, double seconds) {
    cancelAnimation();
    stopGestureMotion();
    m_location->userMoved();
    if (!m_engine) {
        moveCamera(QIVCameraUpdate::setCamera(target), false);
        return;
    }
    startFlight(target, seconds);
}

void QIVMapViewPrivate::startFlight(const QIVCameraPosition& target, double seconds) {
    m_flight.emplace(m_camera, target, bestZoom(m_camera, target));
    m_task = new AnimateTask(
        seconds, [this](double rate) { animationStep(rate); },
        [this](bool cancelled) { animationEnded(cancelled); }, this);
    emit q->animatingChanged(true);
    m_task->start();
}

QIVCameraUpdate QIVMapViewPrivate::animateWithUpdate(const QIVCameraUpdate& update, double seconds) {
    if (update.camera) {
        animateTo(*update.camera, seconds);
        return update;
    }
    cancelAnimation();
    QIVCameraUpdate animated = update;
    if (!m_engine) {
        moveCamera(update, false);
        return animated;
    }
    // Where the update leads, worked out on the engine and undone.
    const qiv::CameraPosition before = m_mapCamera;
    const qiv::CameraPosition after = applier().apply(update, m_mapCamera);
    m_mapCamera = applier().place(before);
    if (update.delta != 0.0) {
        animated.delta = 0.0;
        animated.zoom = after.zoom;
    }
    const double bearing = after.bearing < 0.0 ? after.bearing + 360.0 : after.bearing;
    QIVCameraPosition target;
    target.setTarget(QGeoCoordinate(after.target.latitude, after.target.longitude));
    target.setZoom(float(after.zoom));
    target.setBearing(bearing);
    target.setViewingAngle(after.tilt);
    animateTo(target, seconds);
    return animated;
}

void QIVMapViewPrivate::animationStep(double rate) {
    moveCameraCore(QIVCameraUpdate::setCamera(m_flight->at(rate)), false, false);
}

void QIVMapViewPrivate::animationEnded(bool cancelled) {
    // The last step lands exactly on the target; a cancel stays put.
    if (!cancelled) moveCameraCore(QIVCameraUpdate::setCamera(m_flight->end()), false, false);
    m_task->deleteLater();
    m_task = nullptr;
    m_flight.reset();
    emit q->animatingChanged(false);
    reportIfMovedSinceReport();
}

void QIVMapViewPrivate::cancelAnimation() {
    if (m_task) m_task->cancel();
}

void QIVMapViewPrivate::stopGestureMotion() { m_gestures->stopMotion(); }

void QIVMapViewPrivate::followCamera(const QIVCameraPosition& camera, double seconds) {
    cancelAnimation();
    if (!m_engine) {
        m_pendingUpdates.clear();
        storeCamera(camera);
        return;
    }
    if (seconds > 0.0) {
        startFlight(camera, seconds);
        return;
    }
    moveCameraCore(QIVCameraUpdate::setCamera(camera), true, false);
}

void QIVMapViewPrivate::northReset() {
    m_location->setHeadingUp(false);
    QIVCameraPosition camera = m_camera;
    camera.setBearing(0.0);
    followCamera(camera);
}

void QIVMapViewPrivate::setZoomLimits(float minZoom, float maxZoom) {
    if (minZoom > maxZoom) return;
    m_minZoom = minZoom;
    m_maxZoom = maxZoom;
    emit q->zoomLimitsChanged(m_minZoom, m_maxZoom);
    // The camera comes into the new limits (not clamped by the old ones),
    // still following the position and turning with the heading.
    const float zoom = std::clamp(m_camera.zoom(), minZoom, maxZoom);
    if (zoom == m_camera.zoom()) return;
    if (!m_engine) {
        m_pendingUpdates.push_back(QIVCameraUpdate::zoomTo(zoom));
        return;
    }
    moveCameraCore(QIVCameraUpdate::zoomTo(zoom), true, false);
}

void QIVMapViewPrivate::setPadding(const QMarginsF& padding) {
    if (padding == m_padding) return;
    m_padding = padding;
    emit q->paddingChanged(m_padding);
    if (!m_engine) return;
    // The target moves into the middle of what the padding leaves.
    m_mapCamera = applier().place(m_mapCamera);
    requestFrame();
}

void QIVMapViewPrivate::setMovableRegion(const QIVCoordinateBounds& region) {
    if (!(region == m_movableRegion)) {
        m_movableRegion = region;
        emit q->movableRegionChanged(m_movableRegion);
    }
    if (!m_engine) return;
    applyMovableArea();
    m_mapCamera = applier().place(m_mapCamera);
    reportCamera(false);
    requestFrame();
}

void QIVMapViewPrivate::applyMovableArea() {
    // Equal corners lift the limit.
    const qiv::LatLng none(0.0, 0.0);
    const bool limited = m_movableRegion.isValid();
    m_engine->setMovableArea(limited ? toLatLng(m_movableRegion.southWest()) : none,
                             limited ? toLatLng(m_movableRegion.northEast()) : none);
}

void QIVMapViewPrivate::setMapType(const QString& mapType) {
    if (mapType == m_mapType) return;
    m_mapType = mapType;
    emit q->mapTypeChanged(m_mapType);
    if (!m_engine) return;
    m_engine->setDesignFileName(m_mapType.toStdString());
    requestFrame();
}

QPointF QIVMapViewPrivate::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    if (!m_engine) return QPointF();
    const qiv::Point pixel = m_engine->LatLng2Screen(toLatLng(coordinate));
    return QPointF(pixel.x, pixel.y) / q->devicePixelRatioF();
}

QGeoCoordinate QIVMapViewPrivate::coordinateForPoints(const QPointF& point) const {
    if (!m_engine) return QGeoCoordinate();
    const QPointF pixel = point * q->devicePixelRatioF();
    const qiv::LatLng at = m_engine->screen2LatLng(qiv::Point(int(pixel.x()), int(pixel.y())));
    return QGeoCoordinate(at.latitude, at.longitude);
}

int QIVMapViewPrivate::checkMapArea(const QGeoCoordinate& coordinate, float zoom) {
    // Asked of the kit, not of this view's engine, which the GUI thread may
    // destroy meanwhile (a context loss).
    switch (qiv::EngineStartup::checkMapArea(toLatLng(coordinate), zoom)) {
        case 1:
            return 2;
        case 0:
            return 1;
        default:
            return 0;
    }
}

QStringList QIVMapViewPrivate::attribution() const {
    QStringList texts;
    if (!m_engine) return texts;
    for (const std::string& text : m_engine->attribution()) texts << QString::fromStdString(text);
    return texts;
}

void QIVMapViewPrivate::reportOutOfArea() { emit q->onOutofArea(m_camera); }

void QIVMapViewPrivate::reportFloors(const std::vector<int>& floors, int selectedFloor) {
    m_floors = QList<int>(floors.begin(), floors.end());
    m_selectedFloor = selectedFloor;
    m_controls->showFloors(m_floors, m_selectedFloor);
    emit q->floorLevelChanged(m_floors, m_selectedFloor);
}

void QIVMapViewPrivate::selectFloor(int floor) {
    if (!m_engine) return;
    m_engine->selectLayer(floor);
    m_controls->floorPicker()->markSelected(floor);
    requestFrame();
}
