#include "QIVMapView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QSurfaceFormat>
#include <QTouchEvent>
#include <QWheelEvent>

#include "CompassImageView.h"
#include "MapControls.h"
#include "MapGestureHandler.h"
#include "MyLocationController.h"
#include "MyLocationImageView.h"
#include "OverlayBridge.h"
#include "QIVMapViewPrivate.h"

namespace {

// Zoom levels per wheel notch, and the share of the view an arrow key scrolls.
constexpr double kWheelZoomPerNotch = 0.5;
constexpr double kWheelNotch = 120.0;
constexpr double kKeyScrollShare = 0.125;

QSurfaceFormat mapSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

}  // namespace

QIVMapView::QIVMapView(QWidget* parent) : QIVMapView(QIVCameraPosition(), parent) {}

QIVMapView::QIVMapView(const QIVCameraPosition& camera, QWidget* parent)
    : QOpenGLWidget(parent), d(std::make_unique<QIVMapViewPrivate>(this, camera)) {
    setFormat(mapSurfaceFormat());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    connect(this, &QOpenGLWidget::frameSwapped, d.get(), &QIVMapViewPrivate::frameSwapped);
    connect(d->gestures(), &MapGestureHandler::tapped, this,
            [this](const QPointF& point) { didTapCoordinate(point); });
    connect(d->gestures(), &MapGestureHandler::longPressed, this, [this](const QPointF& point) {
        emit didLongPressAtCoordinate(coordinateForPoints(point));
    });
    d->startKit();
}

QIVMapView::~QIVMapView() { d->shutdown(); }

QIVCameraPosition QIVMapView::camera() const { return d->m_camera; }

void QIVMapView::setCamera(const QIVCameraPosition& camera) {
    moveCamera(QIVCameraUpdate::setCamera(camera));
}

void QIVMapView::moveCamera(const QIVCameraUpdate& update) { d->moveCamera(update, false); }

void QIVMapView::animateToCameraPosition(const QIVCameraPosition& camera, double seconds) {
    d->animateTo(camera, seconds);
}

void QIVMapView::animateToLocation(const QGeoCoordinate& target, double seconds) {
    d->animateTo(QIVCameraPosition(target, d->m_camera.zoom(), 0.0, 0.0), seconds);
}

void QIVMapView::animateToZoom(float zoom, double seconds) {
    d->animateTo(QIVCameraPosition(d->m_camera.target(), zoom, 0.0, 0.0), seconds);
}

void QIVMapView::animateToBearing(double bearing, double seconds) {
    const QIVCameraPosition& now = d->m_camera;
    d->animateTo(QIVCameraPosition(now.target(), now.zoom(), bearing, now.viewingAngle()), seconds);
}

void QIVMapView::animateToViewingAngle(double viewingAngle, double seconds) {
    const QIVCameraPosition& now = d->m_camera;
    d->animateTo(QIVCameraPosition(now.target(), now.zoom(), now.bearing(), viewingAngle), seconds);
}

QIVCameraUpdate QIVMapView::animateWithCameraUpdate(const QIVCameraUpdate& update, double seconds) {
    return d->animateWithUpdate(update, seconds);
}

void QIVMapView::cancelAnimateTask() { d->cancelAnimation(); }

bool QIVMapView::isAnimating() const { return d->m_task != nullptr; }

float QIVMapView::minZoom() const { return d->m_minZoom; }

float QIVMapView::maxZoom() const { return d->m_maxZoom; }

void QIVMapView::setMinZoom(float minZoom, float maxZoom) { d->setZoomLimits(minZoom, maxZoom); }

QMarginsF QIVMapView::padding() const { return d->m_padding; }

void QIVMapView::setPadding(const QMarginsF& padding) { d->setPadding(padding); }

QIVCoordinateBounds QIVMapView::movableRegion() const { return d->m_movableRegion; }

void QIVMapView::setMovableRegion(const QIVCoordinateBounds& region) { d->setMovableRegion(region); }

QString QIVMapView::mapType() const { return d->m_mapType; }

void QIVMapView::setMapType(const QString& mapType) { d->setMapType(mapType); }

QStringList QIVMapView::mapTypeList() const { return d->m_mapTypes; }

QStringList QIVMapView::attribution() const { return d->attribution(); }

QPointF QIVMapView::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return d->pointForCoordinate(coordinate);
}

QGeoCoordinate QIVMapView::coordinateForPoints(const QPointF& point) const {
    return d->coordinateForPoints(point);
}

QIVProjection QIVMapView::projection() { return QIVProjection(this); }

int QIVMapView::checkMapArea(const QGeoCoordinate& coordinate, float zoom) const {
    return QIVMapViewPrivate::checkMapArea(coordinate, zoom);
}

bool QIVMapView::isReady() const { return d->isReady(); }

QString QIVMapView::errorString() const { return d->m_error; }

QIVUISettings* QIVMapView::settings() const { return d->settings(); }

void QIVMapView::setCompassBackgroundImage(const QImage& image) {
    d->controls()->compass()->setBackgroundImage(image);
}

void QIVMapView::setCompassBackgroundFocusImage(const QImage& image) {
    d->controls()->compass()->setBackgroundFocusImage(image);
}

void QIVMapView::setCompassNeedleImage(const QImage& image) {
    d->controls()->compass()->setNeedleImage(image);
}

void QIVMapView::setgpsOnImage(const QImage& image) {
    d->controls()->myLocationButton()->setOnImage(image);
}

void QIVMapView::setgpsFocusImage(const QImage& image) {
    d->controls()->myLocationButton()->setFocusImage(image);
}

void QIVMapView::setMyLocationEnabled(bool enabled) { d->location()->setEnabled(enabled); }

bool QIVMapView::isMyLocationEnabled() const { return d->location()->isEnabled(); }

QGeoPositionInfo QIVMapView::myLocation() const { return d->location()->location(); }

void QIVMapView::setHeadingUp(bool headingUp) { d->location()->setHeadingUp(headingUp); }

bool QIVMapView::headingUp() const { return d->location()->headingUp(); }

void QIVMapView::followMyLocation() { d->location()->buttonTapped(); }

bool QIVMapView::isFollowingMyLocation() const { return d->location()->isFollowing(); }

void QIVMapView::setAnimateMyLocation(bool animate, int milliseconds) {
    d->location()->setAnimateFollow(animate, milliseconds / 1000.0);
}

bool QIVMapView::replayNmeaLog(const QString& path) {
    return d->location()->manager().replayNmeaLog(path);
}

void QIVMapView::setDelegate(QIVMapViewDelegate* delegate) { d->m_delegate = delegate; }

QIVMapViewDelegate* QIVMapView::delegate() const { return d->m_delegate; }

void QIVMapView::initializeGL() { d->glInitialized(); }

void QIVMapView::paintGL() { d->paint(); }

void QIVMapView::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    d->controls()->place();
}

bool QIVMapView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        reportTouches(static_cast<QTouchEvent*>(event));
        d->gestures()->touchEvent(static_cast<QTouchEvent*>(event));
        return true;
    case QEvent::NativeGesture:
        if (d->desktopGestures().nativeGesture(static_cast<QNativeGestureEvent*>(event))) {
            return true;
        }
        return QOpenGLWidget::event(event);
    default:
        return QOpenGLWidget::event(event);
    }
}

void QIVMapView::reportTouches(QTouchEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
        // A touch takes the map from any animation.
        d->cancelAnimation();
        emit touchesBegan(event);
        break;
    case QEvent::TouchUpdate:
        emit touchesMoved(event);
        break;
    case QEvent::TouchEnd:
        emit touchesEnded(event);
        break;
    default:
        emit touchesCancelled(event);
        break;
    }
    event->accept();
}

void QIVMapView::mousePressEvent(QMouseEvent* event) {
    d->cancelAnimation();
    if (d->desktopGestures().mousePress(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mousePressEvent(event);
}

void QIVMapView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QIVMapView::mouseMoveEvent(QMouseEvent* event) {
    if (d->desktopGestures().mouseMove(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void QIVMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (d->desktopGestures().mouseRelease(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

QIVMarker* QIVMapView::selectedMarker() const { return d->m_overlays->selectedMarker(); }

void QIVMapView::setSelectedMarker(QIVMarker* marker) {
    d->m_overlays->selectMarker(marker);
    emit selectedMarkerChanged(marker);
}

QList<QIVMarker*> QIVMapView::markers() const { return d->m_overlays->markers(); }

void QIVMapView::didTapCoordinate(const QPointF& point) {
    const QList<QIVOverlay*> overlays = d->m_overlays->overlaysAt(point);
    for (QIVOverlay* overlay : overlays) emit didTapOverlay(overlay);
    if (!overlays.isEmpty()) emit didTapOverlays(overlays);
    emit didTapAtCoordinate(coordinateForPoints(point));
}

void QIVMapView::setOverlayRegionsVisible(bool visible) { d->setOverlayRegionsVisible(visible); }

void QIVMapView::clear() { d->m_overlays->releaseAll(); }

void QIVMapView::releaseMemory() { d->releaseMemory(); }

QList<int> QIVMapView::floors() const { return d->floors(); }

int QIVMapView::selectedFloor() const { return d->selectedFloor(); }

void QIVMapView::selectFloor(int floor) { d->selectFloor(floor); }

void QIVMapView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0.0) return;
    d->moveCamera(QIVCameraUpdate::zoomBy(float(notches * kWheelZoomPerNotch), event->position()),
                  true);
    event->accept();
}

void QIVMapView::keyPressEvent(QKeyEvent* event) {
    const double stepX = width() * devicePixelRatioF() * kKeyScrollShare;
    const double stepY = height() * devicePixelRatioF() * kKeyScrollShare;
    switch (event->key()) {
    case Qt::Key_Left: d->moveCamera(QIVCameraUpdate::scrollBy(stepX, 0), true); break;
    case Qt::Key_Right: d->moveCamera(QIVCameraUpdate::scrollBy(-stepX, 0), true); break;
    case Qt::Key_Up: d->moveCamera(QIVCameraUpdate::scrollBy(0, stepY), true); break;
    case Qt::Key_Down: d->moveCamera(QIVCameraUpdate::scrollBy(0, -stepY), true); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: d->moveCamera(QIVCameraUpdate::zoomIn(), true); break;
    case Qt::Key_Minus: d->moveCamera(QIVCameraUpdate::zoomOut(), true); break;
    default: QOpenGLWidget::keyPressEvent(event); return;
    }
    event->accept();
}
