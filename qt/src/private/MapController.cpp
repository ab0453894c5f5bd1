/*
 * Connects the Qt map view to its engine. It starts the kit's services, attaches and detaches an
 * engine, and keeps the engine's density, window size, movable area and design in step with the
 * view. Camera updates, gestures and flights become engine cameras through CameraUpdateApplier.
 * m_mapCamera holds the engine's camera and m_camera the public one; reportCamera copies the first
 * into the second and emits. Updates made without an engine wait in m_pendingUpdates until
 * attachEngine replays them. Frame results drive retries, the error and the idle signal.
 */
#include "MapController.h"

#include <QUuid>
#include <algorithm>
#include <cmath>

#include "EngineStartup.h"
#include "MapGestureHandler.h"
#include "MapSurface.h"
#include "OverlayBridge.h"
#include "QIVMapView.h"
#include "QIVServices.h"
#include "VeltarEngine.h"

namespace {

// Dots per inch of a display with one pixel per point.
constexpr double kDensityPerPixelRatio = 160.0;
// A flight starts coming back in at the first level where start and end
// lie fewer tiles apart than this.
constexpr double kFlightTiles = 2.0;

qiv::LatLng toLatLng(const QGeoCoordinate& coordinate) {
    return qiv::LatLng(coordinate.latitude(), coordinate.longitude());
}

qiv::CameraPosition toEngine(const QIVCameraPosition& camera) {
    return qiv::CameraPosition(toLatLng(camera.target()), camera.zoom(), camera.viewingAngle(),
                               camera.bearing());
}

}  // namespace

// Each controller gets a fresh random id string.
MapController::MapController(MapSurface* surface, const QIVCameraPosition& camera, QObject* parent)
    : QObject(parent),
      m_surface(surface),
      m_engineId(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
      m_camera(camera),
      m_minZoom(QIVMapView::kDefaultMinZoom),
      m_maxZoom(QIVMapView::kDefaultMaxZoom),
      m_gestures(new MapGestureHandler(this)),
      m_desktopGestures(this),
      m_overlays(std::make_unique<OverlayBridge>(this)) {
    // A precise single-shot timer, so a slow frame is retried once, about one refresh later.
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_retryTimer, &QTimer::timeout, this, &MapController::requestFrame);
}

MapController::~MapController() {
    // No callbacks from the animation any more.
    delete m_task;
    // The task is deleted first, so no animation callback runs while the overlays are released.
    m_overlays->releaseAll();
}

void MapController::startKit() {
    QIVServices* services = QIVServices::sharedService();
    connect(services, &QIVServices::startupFinished, this, [this, services](bool ok) {
        // Once the kit is ready, later startup answers are ignored.
        if (m_kitReady) return;
        if (!ok) {
            fail(services->errorString());
            return;
        }
        m_kitReady = true;
        emit kitStarted();
    });
    // A pixel ratio of 2 gives 320 dpi.
    services->start(int(m_surface->pixelRatio() * kDensityPerPixelRatio));
}

void MapController::fail(const QString& reason) {
    m_error = reason;
    emit failed(reason);
}

void MapController::attachEngine(qiv::VeltarEngine* engine, const QStringList& mapTypes,
                                 const QString& mapType) {
    m_engine = engine;
    m_mapTypes = mapTypes;
    if (mapType != m_mapType) {
        m_mapType = mapType;
        emit mapTypeChanged(m_mapType);
    }
    // Zeroing the remembered density and size makes followSurface push both to the new engine.
    m_dpi = 0;
    m_surfacePixels = QSize();
    applyMovableArea();
    // The engine starts from the public camera, then is placed into the view. The queued updates
    // follow in the order they came.
    m_mapCamera = toEngine(m_camera);
    followSurface();
    m_mapCamera = applier().place(m_mapCamera);
    for (const QIVCameraUpdate& update : m_pendingUpdates) m_mapCamera = applier().apply(update, m_mapCamera);
    m_pendingUpdates.clear();
    // A new engine starts with no error, so reportStatus can report again.
    m_error.clear();
}

void MapController::announceReady() {
    emit mapTypeListChanged(m_mapTypes);
    emit readyChanged(true);
    // Announces the camera with a notify, which also requests the first frame.
    reportCamera(true);
}

void MapController::detachEngine() {
    // readyChanged(false) is sent only for an engine that was attached.
    if (!m_engine) return;
    m_engine = nullptr;
    emit readyChanged(false);
}

void MapController::followSurface() {
    const double ratio = m_surface->pixelRatio();
    const QSizeF points = m_surface->pointSize();
    const int dpi = int(ratio * kDensityPerPixelRatio);
    // A ratio of 2 and 400 × 300 points give 800 × 600 pixels, truncated.
    const QSize pixels(int(points.width() * ratio), int(points.height() * ratio));
    const bool newDensity = dpi != m_dpi;
    const bool sizeChanged = pixels != m_surfacePixels;
    // The engine hears only what changed.
    if (newDensity) m_engine->setDensity(dpi);
    if (sizeChanged) m_engine->setWindowSize(pixels.width(), pixels.height());
    m_dpi = dpi;
    m_surfacePixels = pixels;
    // The camera takes a new size or density at its next move.
    if (newDensity || sizeChanged) m_mapCamera = applier().place(m_mapCamera);
    if (newDensity) emit densityChanged();
}

CameraUpdateApplier MapController::applier() const {
    CameraUpdateApplier::View view;
    view.points = m_surface->pointSize();
    view.scale = m_surface->pixelRatio();
    view.padding = m_padding;
    // The camera shifts by half the padding difference, in pixels. A top padding of 100 and a
    // bottom of 0 at scale 2 give y = 100.
    view.offset = QPointF((m_padding.left() - m_padding.right()) / 2.0,
                          (m_padding.top() - m_padding.bottom()) / 2.0) * view.scale;
    view.minZoom = m_minZoom;
    view.maxZoom = m_maxZoom;
    return CameraUpdateApplier(*m_engine, view);
}

void MapController::frameShown(int result) {
    m_gestures->frameDrawn();
    reportStatus(result);
    if (result == qiv::VeltarEngine::kFrameIncomplete) {
        // An incomplete frame is retried after one refresh period, 16 ms at 60 Hz, and never
        // sooner than 1 ms.
        m_retryTimer.start(std::max(1, int(1000.0 / m_surface->refreshRate())));
        return;
    }
    if (result != qiv::VeltarEngine::kFrameComplete) return;
    emit frameComplete();
    // Idle is announced once per report, and only when no flight runs and no frame is requested.
    if (m_task || m_idleSent || m_frameRequested) return;
    m_idleSent = true;
    emit idleAtCameraPosition(m_camera);
}

void MapController::reportStatus(int result) {
    // Any result other than the two frame codes counts as a service failure. Only the first one is
    // kept until attachEngine clears the error.
    const bool serviceFailed = result != qiv::VeltarEngine::kFrameIncomplete &&
                               result != qiv::VeltarEngine::kFrameComplete;
    if (serviceFailed && m_error.isEmpty()) {
        fail(QStringLiteral("the map service answers status %1").arg(result));
    }
}

double MapController::metresPerPoint() const {
    // The engine's distance per pixel times the pixel ratio gives the distance per point, and 0
    // without an engine.
    return m_engine ? m_engine->getPixelDistance() * m_surface->pixelRatio() : 0.0;
}

void MapController::requestFrame() {
    m_frameRequested = true;
    m_surface->scheduleFrame();
}

QPointF MapController::centrePoint() const {
    const QSizeF size = m_surface->pointSize();
    return QPointF(size.width() / 2.0, size.height() / 2.0);
}

double MapController::pixelRatio() const { return m_surface->pixelRatio(); }

void MapController::moveCamera(const QIVCameraUpdate& update, bool gesture) {
    cancelAnimation();
    stopGestureMotion();
    emit userMoved();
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

void MapController::moveByGesture(const qiv::CameraPosition& camera, const QPointF& drag,
                                  const QPointF& anchor) {
    // Gesture motion is not stopped here, since the gesture itself calls this.
    if (!m_engine) return;
    cancelAnimation();
    emit userMoved();
    emit willMove(true);
    // Places the gesture's camera, shifted by the drag and turned around the anchor point.
    m_mapCamera = applier().place(camera, drag.x(), drag.y(), anchor);
    reportCamera(true);
}

float MapController::limitZoom(double zoom) const {
    // Compared in float, the type of the limits.
    return std::clamp(float(zoom), m_minZoom, m_maxZoom);
}

double MapController::scaledZoom(double zoom, double scale) const {
    return m_engine->calcZoomLevel(zoom, scale);
}

void MapController::moveCameraCore(const QIVCameraUpdate& update, bool notify, bool gesture) {
    emit willMove(gesture);
    m_mapCamera = applier().apply(update, m_mapCamera);
    // With notify false, as in flights, the property still updates but didChangeCameraPosition is
    // not sent.
    reportCamera(notify);
    requestFrame();
}

QIVCameraPosition MapController::publicCamera() const {
    QIVCameraPosition camera;
    camera.setTarget(QGeoCoordinate(m_mapCamera.target.latitude, m_mapCamera.target.longitude));
    camera.setZoom(float(m_mapCamera.zoom));
    // The public bearing is never negative: -30 becomes 330.
    camera.setBearing(m_mapCamera.bearing < 0.0 ? m_mapCamera.bearing + 360.0 : m_mapCamera.bearing);
    camera.setViewingAngle(m_mapCamera.tilt);
    return camera;
}

void MapController::storeCamera(const QIVCameraPosition& camera) {
    // An equal camera emits nothing.
    if (camera == m_camera) return;
    m_camera = camera;
    emit cameraChanged(m_camera);
}

void MapController::reportCamera(bool notify) {
    storeCamera(publicCamera());
    if (!notify) return;
    // Remembers what was last announced and allows one more idle signal.
    m_reportedCamera = m_mapCamera;
    m_idleSent = false;
    emit didChangeCameraPosition(m_camera);
    requestFrame();
}

void MapController::reportIfMovedSinceReport() {
    // After a flight, which moves without notifying, one notify follows if the camera moved.
    if (m_engine && !(m_mapCamera == m_reportedCamera)) reportCamera(true);
}

double MapController::bestZoom(const QIVCameraPosition& start, const QIVCameraPosition& end) const {
    const qiv::LatLng from = toLatLng(start.target());
    const qiv::LatLng to = toLatLng(end.target());
    double level = start.zoom();
    // Steps out one level at a time while the targets lie at least two tiles apart, and stops
    // below the minimum zoom. Targets 5 tiles apart at 15 and 1.5 at 14 give 14.
    while (level >= m_minZoom && m_engine->calcDistance(from, to, level, level) >= kFlightTiles) {
        level -= 1.0;
    }
    // Never out of the view's limits, however far the flight.
    return std::clamp(level, double(m_minZoom), double(m_maxZoom));
}

void MapController::animateTo(const QIVCameraPosition& target, double seconds) {
    cancelAnimation();
    stopGestureMotion();
    emit userMoved();
    if (!m_engine) {
        moveCamera(QIVCameraUpdate::setCamera(target), false);
        return;
    }
    startFlight(target, seconds);
}

void MapController::startFlight(const QIVCameraPosition& target, double seconds) {
    // The flight runs from the public camera, through the level bestZoom finds.
    m_flight.emplace(m_camera, target, bestZoom(m_camera, target));
    // The task belongs to this controller until animationEnded deletes it.
    m_task = new AnimateTask(
        seconds, [this](double rate) { animationStep(rate); },
        [this](bool cancelled) { animationEnded(cancelled); }, this);
    emit animatingChanged(true);
    m_task->start();
}

QIVCameraUpdate MapController::animateWithUpdate(const QIVCameraUpdate& update, double seconds) {
    // A whole camera flies directly.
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
    // The update is applied on the engine to learn its end, and placing the old camera puts the
    // engine back.
    const qiv::CameraPosition after = applier().apply(update, m_mapCamera);
    m_mapCamera = applier().place(before);
    if (update.delta != 0.0) {
        // A relative zoom becomes absolute: 12 with delta +2 returns zoom 14 with delta 0,
        // matching where the flight ends.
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

void MapController::animationStep(double rate) {
    // The engine may have gone with its surface meanwhile.
    if (!m_engine) return;
    moveCameraCore(QIVCameraUpdate::setCamera(m_flight->at(rate)), false, false);
}

void MapController::animationEnded(bool cancelled) {
    // The last step lands exactly on the target; a cancel stays put.
    if (!cancelled && m_engine) moveCameraCore(QIVCameraUpdate::setCamera(m_flight->end()), false, false);
    // deleteLater, because this runs from the task's own callback.
    m_task->deleteLater();
    m_task = nullptr;
    m_flight.reset();
    emit animatingChanged(false);
    reportIfMovedSinceReport();
}

void MapController::cancelAnimation() {
    if (m_task) m_task->cancel();
}

void MapController::stopGestureMotion() { m_gestures->stopMotion(); }

void MapController::followCamera(const QIVCameraPosition& camera, double seconds) {
    // Unlike moveCamera, this stops no gesture motion and sends no userMoved.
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
    // Without a duration the camera moves at once and notifies.
    moveCameraCore(QIVCameraUpdate::setCamera(camera), true, false);
}

void MapController::setZoomLimits(float minZoom, float maxZoom) {
    // Inverted limits are ignored without a signal.
    if (minZoom > maxZoom) return;
    m_minZoom = minZoom;
    m_maxZoom = maxZoom;
    emit zoomLimitsChanged(m_minZoom, m_maxZoom);
    // The camera comes into the new limits (not clamped by the old ones),
    // still following the position and turning with the heading.
    const float zoom = std::clamp(m_camera.zoom(), minZoom, maxZoom);
    // With limits 5 to 15, a camera at zoom 17 zooms to 15, and one at 10 stays put.
    if (zoom == m_camera.zoom()) return;
    if (!m_engine) {
        // Queued like any update made without an engine.
        m_pendingUpdates.push_back(QIVCameraUpdate::zoomTo(zoom));
        return;
    }
    moveCameraCore(QIVCameraUpdate::zoomTo(zoom), true, false);
}

void MapController::setPadding(const QMarginsF& padding) {
    if (padding == m_padding) return;
    m_padding = padding;
    emit paddingChanged(m_padding);
    if (!m_engine) return;
    // The target moves into the middle of what the padding leaves.
    m_mapCamera = applier().place(m_mapCamera);
    requestFrame();
}

void MapController::setMovableRegion(const QIVCoordinateBounds& region) {
    // An unchanged region is still pushed to an attached engine and placed again.
    if (!(region == m_movableRegion)) {
        m_movableRegion = region;
        emit movableRegionChanged(m_movableRegion);
    }
    if (!m_engine) return;
    applyMovableArea();
    m_mapCamera = applier().place(m_mapCamera);
    // Updates the property without announcing a move.
    reportCamera(false);
    requestFrame();
}

void MapController::applyMovableArea() {
    // Equal corners lift the limit.
    const qiv::LatLng none(0.0, 0.0);
    // An invalid region gives two equal corners, with no limit.
    const bool limited = m_movableRegion.isValid();
    m_engine->setMovableArea(limited ? toLatLng(m_movableRegion.southWest()) : none,
                             limited ? toLatLng(m_movableRegion.northEast()) : none);
}

void MapController::setMapType(const QString& mapType) {
    if (mapType == m_mapType) return;
    m_mapType = mapType;
    emit mapTypeChanged(m_mapType);
    if (!m_engine) return;
    // The engine's design file is named by the map type.
    m_engine->setDesignFileName(m_mapType.toStdString());
    requestFrame();
}

QPointF MapController::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    if (!m_engine) return QPointF();
    const qiv::Point pixel = m_engine->LatLng2Screen(toLatLng(coordinate));
    // Engine pixels are divided by the ratio to give points.
    return QPointF(pixel.x, pixel.y) / m_surface->pixelRatio();
}

QGeoCoordinate MapController::coordinateForPoints(const QPointF& point) const {
    if (!m_engine) return QGeoCoordinate();
    const QPointF pixel = point * m_surface->pixelRatio();
    // Points become whole pixels, truncated, before the engine converts them.
    const qiv::LatLng at = m_engine->screen2LatLng(qiv::Point(int(pixel.x()), int(pixel.y())));
    return QGeoCoordinate(at.latitude, at.longitude);
}

int MapController::checkMapArea(const QGeoCoordinate& coordinate, float zoom) {
    // Asked of the kit, not of this view's engine, which its render thread
    // may destroy meanwhile (a context loss).
    switch (qiv::EngineStartup::checkMapArea(toLatLng(coordinate), zoom)) {
        // The kit's answer 1 becomes 2, 0 becomes 1, and any other value becomes 0.
        case 1:
            return 2;
        case 0:
            return 1;
        default:
            return 0;
    }
}

QStringList MapController::attribution() const {
    QStringList texts;
    // No engine, no attribution texts.
    if (!m_engine) return texts;
    for (const std::string& text : m_engine->attribution()) texts << QString::fromStdString(text);
    return texts;
}
