/*
 * The Qt Quick map item, on the GUI thread: it owns the surface, the MapController, the on-screen
 * controls and a frame record it shares with each MapItemRenderer it creates. Controller signals
 * become the item's QML properties and signals, and pointer input goes to the controller's gesture
 * handlers. The property setters and animateTo* calls change one field of the controller's current
 * camera and hand the whole camera back. The renderer marks a drawn frame in the shared record on
 * the render thread; frameSwapped picks it up on the GUI thread and reports it to the controller.
 */
#include "QIVQuickMapView.h"

#include <QQuickWindow>
#include <algorithm>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTouchEvent>

#include "MapController.h"
#include "MapGestureHandler.h"
#include "MapItemRenderer.h"
#include "OverlayBridge.h"
#include "QIVCameraUpdate.h"
#include "QIVCoordinateBounds.h"
#include "QuickFrameRecord.h"
#include "QuickMapControls.h"
#include "QuickMapOverlay.h"
#include "QuickMapSurface.h"

// The controller is given the surface's pointer, so m_surface must be built before m_map.
QIVQuickMapView::QIVQuickMapView(QQuickItem* parent)
    : QQuickFramebufferObject(parent),
      m_surface(std::make_unique<QuickMapSurface>(this)),
      m_map(std::make_unique<MapController>(m_surface.get(), QIVCameraPosition())),
      m_frames(std::make_shared<QuickFrameRecord>()),
      m_controls(new QuickMapControls(this, m_map.get())) {
    // The engine draws with y down, as on a window's default framebuffer,
    // whose rows GL counts from the bottom: the texture is turned upright.
    setMirrorVertically(true);
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setFlag(ItemHasContents);
    // The engine lives on Qt Quick's render thread: overlays change it in
    // the renderer's sync.
    m_map->overlays().deferEngineChanges();
    // The connections are made before startKit, so any signal the kit emits while starting reaches
    // the item.
    connectController();
    connect(m_controls, &QuickMapControls::compassChanged, this, &QIVQuickMapView::compassChanged);
    m_map->startKit();
}

QIVQuickMapView::~QIVQuickMapView() = default;

void QIVQuickMapView::useOpenGLES() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

// Every renderer gets the same record: the renderer writes the frame's result and the painted
// flag, and frameSwapped reads them.
QQuickFramebufferObject::Renderer* QIVQuickMapView::createRenderer() const {
    return new MapItemRenderer(m_frames);
}

void QIVQuickMapView::connectController() {
    // Every connection names this item: what the controller emits on the
    // render thread (while the engine is made) arrives here queued.
    MapController* map = m_map.get();
    // A new update makes the scene graph sync, and it is in that sync that the renderer makes the
    // engine once isKitReady holds.
    connect(map, &MapController::kitStarted, this, &QQuickItem::update);
    // One camera move publishes the camera properties, moves every marker child to its new point
    // and turns the compass with the bearing.
    connect(map, &MapController::cameraChanged, this,
            [this](const QIVCameraPosition& camera) {
                publishCamera(camera);
                placeMarkers();
                m_controls->follow(camera.bearing());
            });
    connect(map, &MapController::zoomLimitsChanged, this, &QIVQuickMapView::zoomLimitsChanged);
    connect(map, &MapController::mapTypeChanged, this, &QIVQuickMapView::mapTypeChanged);
    connect(map, &MapController::mapTypeListChanged, this, &QIVQuickMapView::mapTypeListChanged);
    connect(map, &MapController::readyChanged, this, &QIVQuickMapView::readyChanged);
    connect(map, &MapController::animatingChanged, this, &QIVQuickMapView::animatingChanged);
    connect(map, &MapController::failed, this, &QIVQuickMapView::failed);
    connect(map, &MapController::willMove, this, &QIVQuickMapView::cameraWillMove);
    connect(map, &MapController::didChangeCameraPosition, this, &QIVQuickMapView::cameraDidChange);
    connect(map, &MapController::idleAtCameraPosition, this, &QIVQuickMapView::cameraIdle);
    // The attribution is refreshed before frameComplete is re-emitted, so QML handlers of
    // frameComplete already read the new list.
    connect(map, &MapController::frameComplete, this, [this] {
        followAttribution();
        emit frameComplete();
    });
    // Markers are placed again whenever readiness changes, not only when the camera moves.
    connect(map, &MapController::readyChanged, this, &QIVQuickMapView::placeMarkers);
    connect(map->gestures(), &MapGestureHandler::tapped, this, &QIVQuickMapView::reportTap);
    connect(map->gestures(), &MapGestureHandler::longPressed, this, [this](const QPointF& point) {
        emit longPressed(coordinateForPoint(point), point);
    });
}

// Each overlay under the point that has a QML item gets clicked. The selected marker is then
// cleared, even when the tap hit an overlay, and the tapped signal comes last.
void QIVQuickMapView::reportTap(const QPointF& point) {
    for (QIVOverlay* overlay : m_map->overlays().overlaysAt(point)) {
        if (QuickMapOverlay* item = QuickMapOverlay::itemOf(overlay)) emit item->clicked();
    }
    setSelectedMarker(nullptr);
    emit tapped(coordinateForPoint(point), point);
}

// Only direct children that are QuickMapMarker are placed; other child items are left where they
// are.
void QIVQuickMapView::placeMarkers() {
    for (QQuickItem* child : childItems()) {
        if (auto* marker = qobject_cast<QuickMapMarker*>(child)) {
            marker->placeAt(m_map->pointForCoordinate(marker->coordinate()));
        }
    }
}

QIVUISettings* QIVQuickMapView::settings() const { return m_controls->settings(); }

QQuickItem* QIVQuickMapView::compass() const { return m_controls->compass(); }

void QIVQuickMapView::setCompass(QQuickItem* compass) { m_controls->setCompass(compass); }

// Selecting the same marker again does nothing. The previous marker is held in a QPointer, so one
// destroyed meanwhile is not called. Both markers hear of the change before selectedMarkerChanged.
void QIVQuickMapView::setSelectedMarker(QuickMapMarker* marker) {
    if (marker == m_selectedMarker) return;
    QPointer<QuickMapMarker> before = m_selectedMarker;
    m_selectedMarker = marker;
    if (before) before->selectionChanged();
    if (marker) marker->selectionChanged();
    emit selectedMarkerChanged();
}

// The comparison is with the last camera published here, not with the controller's camera.
// cameraChanged fires on every call, the per-field signals only for fields that differ: turning
// the bearing from 0 to 90 emits cameraChanged and bearingChanged only.
void QIVQuickMapView::publishCamera(const QIVCameraPosition& now) {
    const QIVCameraPosition before = m_shownCamera;
    m_shownCamera = now;
    emit cameraChanged(now);
    if (now.target() != before.target()) emit targetChanged();
    if (now.zoom() != before.zoom()) emit zoomChanged();
    if (now.bearing() != before.bearing()) emit bearingChanged();
    if (now.viewingAngle() != before.viewingAngle()) emit tiltChanged();
}

// attributionChanged fires only when the list actually differs from the cached one.
void QIVQuickMapView::followAttribution() {
    const QStringList now = m_map->attribution();
    if (now == m_attribution) return;
    m_attribution = now;
    emit attributionChanged();
}

// Each time the item enters a window, frameSwapped is connected queued, so the slot runs on the
// GUI thread.
void QIVQuickMapView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickFramebufferObject::itemChange(change, value);
    if (change != ItemSceneChange || !value.window) return;
    // The window tells, on its render thread, that a frame reached the
    // screen; the item takes it up on the GUI thread.
    connect(value.window, &QQuickWindow::frameSwapped, this, &QIVQuickMapView::frameSwapped,
            Qt::QueuedConnection);
}

// A move that keeps the size returns early; a resize redraws and re-places markers and controls.
void QIVQuickMapView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    update();
    placeMarkers();
    m_controls->place();
}

// exchange(false) consumes the painted flag, so each rendered frame is reported once and swaps
// with no new render are skipped. While the map is not ready the flag is left unchanged.
void QIVQuickMapView::frameSwapped() {
    if (!m_map->isReady() || !m_frames->painted.exchange(false)) return;
    m_map->frameShown(m_frames->result);
}

QIVCameraPosition QIVQuickMapView::camera() const { return m_map->camera(); }

void QIVQuickMapView::setCamera(const QIVCameraPosition& camera) { moveTo(camera); }

// Setting the camera it already has starts no move.
void QIVQuickMapView::moveTo(const QIVCameraPosition& camera) {
    if (camera == m_map->camera()) return;
    m_map->moveCamera(QIVCameraUpdate::setCamera(camera), false);
}

QGeoCoordinate QIVQuickMapView::target() const { return m_map->camera().target(); }

void QIVQuickMapView::setTarget(const QGeoCoordinate& target) {
    QIVCameraPosition camera = m_map->camera();
    camera.setTarget(target);
    moveTo(camera);
}

double QIVQuickMapView::zoom() const { return m_map->camera().zoom(); }

// Unlike animateToZoom, this setter passes the zoom through the controller's limitZoom first.
void QIVQuickMapView::setZoom(double zoom) {
    QIVCameraPosition camera = m_map->camera();
    camera.setZoom(m_map->limitZoom(zoom));
    moveTo(camera);
}

double QIVQuickMapView::bearing() const { return m_map->camera().bearing(); }

// The bearing is normalised with normalizeAngle (as a float) before the move.
void QIVQuickMapView::setBearing(double bearing) {
    QIVCameraPosition camera = m_map->camera();
    camera.setBearing(QIVCameraPosition::normalizeAngle(float(bearing)));
    moveTo(camera);
}

double QIVQuickMapView::tilt() const { return m_map->camera().viewingAngle(); }

// The tilt is clamped to 0..kMaxViewingAngle: for example, -5 becomes 0.
void QIVQuickMapView::setTilt(double tilt) {
    QIVCameraPosition camera = m_map->camera();
    camera.setViewingAngle(std::clamp(tilt, 0.0, QIVCameraPosition::kMaxViewingAngle));
    moveTo(camera);
}

double QIVQuickMapView::minZoom() const { return m_map->minZoom(); }

// Only the minimum changes; the current maximum is passed back unchanged.
void QIVQuickMapView::setMinZoom(double minZoom) { m_map->setZoomLimits(float(minZoom), m_map->maxZoom()); }

double QIVQuickMapView::maxZoom() const { return m_map->maxZoom(); }

void QIVQuickMapView::setMaxZoom(double maxZoom) { m_map->setZoomLimits(m_map->minZoom(), float(maxZoom)); }

QString QIVQuickMapView::mapType() const { return m_map->mapType(); }

void QIVQuickMapView::setMapType(const QString& mapType) { m_map->setMapType(mapType); }

QStringList QIVQuickMapView::mapTypeList() const { return m_map->mapTypes(); }

bool QIVQuickMapView::isReady() const { return m_map->isReady(); }

bool QIVQuickMapView::isAnimating() const { return m_map->isAnimating(); }

// This is the list cached by followAttribution, so it changes only after a completed frame.
QStringList QIVQuickMapView::attribution() const { return m_attribution; }

QString QIVQuickMapView::errorString() const { return m_map->errorString(); }

void QIVQuickMapView::animateToCamera(const QIVCameraPosition& camera, double seconds) {
    m_map->animateTo(camera, seconds);
}

// The new camera is the current one with only the target replaced, so zoom, bearing and tilt carry
// over into the flight.
void QIVQuickMapView::animateToCoordinate(const QGeoCoordinate& target, double seconds) {
    QIVCameraPosition camera = m_map->camera();
    camera.setTarget(target);
    m_map->animateTo(camera, seconds);
}

void QIVQuickMapView::animateToZoom(double zoom, double seconds) {
    QIVCameraPosition camera = m_map->camera();
    camera.setZoom(float(zoom));
    m_map->animateTo(camera, seconds);
}

void QIVQuickMapView::animateToBearing(double bearing, double seconds) {
    QIVCameraPosition camera = m_map->camera();
    camera.setBearing(bearing);
    m_map->animateTo(camera, seconds);
}

void QIVQuickMapView::animateToTilt(double tilt, double seconds) {
    QIVCameraPosition camera = m_map->camera();
    camera.setViewingAngle(tilt);
    m_map->animateTo(camera, seconds);
}

void QIVQuickMapView::cancelAnimation() { m_map->cancelAnimation(); }

// The QML arguments run top, left, bottom, right; QMarginsF wants left, top, right, bottom, hence
// the reordering.
void QIVQuickMapView::fitBounds(const QGeoCoordinate& corner, const QGeoCoordinate& opposite,
                                double top, double left, double bottom, double right) {
    m_map->moveCamera(QIVCameraUpdate::fitBounds(QIVCoordinateBounds(corner, opposite),
                                                 QMarginsF(left, top, right, bottom)),
                      false);
}

QPointF QIVQuickMapView::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return m_map->pointForCoordinate(coordinate);
}

QGeoCoordinate QIVQuickMapView::coordinateForPoint(const QPointF& point) const {
    return m_map->coordinateForPoints(point);
}

// Every touch event is accepted, so none of them reaches items beneath the map.
void QIVQuickMapView::touchEvent(QTouchEvent* event) {
    // A touch takes the map from any flight.
    if (event->type() == QEvent::TouchBegin) m_map->cancelAnimation();
    m_map->gestures()->touchEvent(event);
    event->accept();
}

// When another item takes the touch, the gesture in progress is cancelled.
void QIVQuickMapView::touchUngrabEvent() { m_map->gestures()->cancel(); }

// Desktop gestures are tried first and the general gesture handler only when they decline; an
// event neither takes is ignored so it can reach other items.
void QIVQuickMapView::mousePressEvent(QMouseEvent* event) {
    m_map->cancelAnimation();
    if (m_map->desktopGestures().mousePress(event) || m_map->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

// A double click goes through the same path as a press, including cancelling the animation.
void QIVQuickMapView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QIVQuickMapView::mouseMoveEvent(QMouseEvent* event) {
    if (m_map->desktopGestures().mouseMove(event) || m_map->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void QIVQuickMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_map->desktopGestures().mouseRelease(event) || m_map->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

// Only the desktop gestures handle the wheel; otherwise the event is ignored.
void QIVQuickMapView::wheelEvent(QWheelEvent* event) {
    if (m_map->desktopGestures().wheel(event)) {
        event->accept();
        return;
    }
    event->ignore();
}
