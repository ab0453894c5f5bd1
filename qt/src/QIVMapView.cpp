/*
 * A QOpenGLWidget front for a private map object. Camera, zoom limits, padding, map type,
 * projection and floors forward to d->map() or d. Compass and location-button images go to the map
 * controls, my-location calls go to the location controller, and overlays go to d->m_overlays.
 * Touches are reported as signals and then handed to the gesture handler. Mouse, wheel and native
 * gestures are offered to desktopGestures first and then to the gesture handler; arrow and zoom
 * keys move the camera. Taps come back from the gesture handler as didTapCoordinate, which reports
 * the overlays under the point and the coordinate. The constructor prepares the surface and the
 * connections before starting the kit, and the destructor shuts the private part down.
 */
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

// The share of the view an arrow key scrolls.
constexpr double kKeyScrollShare = 0.125;

// An OpenGL ES 2.0 context with a 24-bit depth buffer and an 8-bit stencil buffer.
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
    // QOpenGLWidget takes its format only before it is first shown, so the format is set in the
    // constructor.
    setFormat(mapSurfaceFormat());
    // StrongFocus lets the widget take focus by tab and by click, so keyPressEvent receives the
    // arrow and zoom keys.
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt does not deliver touch events to event().
    setAttribute(Qt::WA_AcceptTouchEvents);
    connect(this, &QOpenGLWidget::frameSwapped, d.get(), &QIVMapViewPrivate::frameSwapped);
    connect(d->gestures(), &MapGestureHandler::tapped, this,
            [this](const QPointF& point) { didTapCoordinate(point); });
    connect(d->gestures(), &MapGestureHandler::longPressed, this, [this](const QPointF& point) {
        // The long-pressed point is turned into a coordinate here; a tap goes through
        // didTapCoordinate, which also looks up overlays.
        emit didLongPressAtCoordinate(coordinateForPoints(point));
    });
    // Started after the connections above, so the first frames and gestures already reach their
    // handlers.
    d->map().startKit();
}

// The private part is shut down explicitly before the unique_ptr destroys it.
QIVMapView::~QIVMapView() { d->shutdown(); }

QIVCameraPosition QIVMapView::camera() const { return d->map().camera(); }

void QIVMapView::setCamera(const QIVCameraPosition& camera) {
    moveCamera(QIVCameraUpdate::setCamera(camera));
}

// Key handlers call moveCamera with true instead of the false passed here.
void QIVMapView::moveCamera(const QIVCameraUpdate& update) { d->map().moveCamera(update, false); }

void QIVMapView::animateToCameraPosition(const QIVCameraPosition& camera, double seconds) {
    d->map().animateTo(camera, seconds);
}

void QIVMapView::animateToLocation(const QGeoCoordinate& target, double seconds) {
    // Keeps the zoom, but resets bearing and viewing angle to 0; animateToZoom does the same with
    // the target.
    d->map().animateTo(QIVCameraPosition(target, d->map().camera().zoom(), 0.0, 0.0), seconds);
}

void QIVMapView::animateToZoom(float zoom, double seconds) {
    d->map().animateTo(QIVCameraPosition(d->map().camera().target(), zoom, 0.0, 0.0), seconds);
}

void QIVMapView::animateToBearing(double bearing, double seconds) {
    const QIVCameraPosition& now = d->map().camera();
    // Copies the target, zoom and viewing angle from the current camera and replaces only the
    // bearing.
    d->map().animateTo(QIVCameraPosition(now.target(), now.zoom(), bearing, now.viewingAngle()), seconds);
}

void QIVMapView::animateToViewingAngle(double viewingAngle, double seconds) {
    const QIVCameraPosition& now = d->map().camera();
    d->map().animateTo(QIVCameraPosition(now.target(), now.zoom(), now.bearing(), viewingAngle), seconds);
}

QIVCameraUpdate QIVMapView::animateWithCameraUpdate(const QIVCameraUpdate& update, double seconds) {
    return d->map().animateWithUpdate(update, seconds);
}

void QIVMapView::cancelAnimateTask() { d->map().cancelAnimation(); }

bool QIVMapView::isAnimating() const { return d->map().isAnimating(); }

float QIVMapView::minZoom() const { return d->map().minZoom(); }

float QIVMapView::maxZoom() const { return d->map().maxZoom(); }

// Despite its name, this sets both the lower and the upper zoom limit.
void QIVMapView::setMinZoom(float minZoom, float maxZoom) { d->map().setZoomLimits(minZoom, maxZoom); }

QMarginsF QIVMapView::padding() const { return d->map().padding(); }

void QIVMapView::setPadding(const QMarginsF& padding) { d->map().setPadding(padding); }

QIVCoordinateBounds QIVMapView::movableRegion() const { return d->map().movableRegion(); }

void QIVMapView::setMovableRegion(const QIVCoordinateBounds& region) {
    d->map().setMovableRegion(region);
}

QString QIVMapView::mapType() const { return d->map().mapType(); }

void QIVMapView::setMapType(const QString& mapType) { d->map().setMapType(mapType); }

QStringList QIVMapView::mapTypeList() const { return d->map().mapTypes(); }

QStringList QIVMapView::attribution() const { return d->map().attribution(); }

QPointF QIVMapView::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return d->map().pointForCoordinate(coordinate);
}

QGeoCoordinate QIVMapView::coordinateForPoints(const QPointF& point) const {
    return d->map().coordinateForPoints(point);
}

QIVProjection QIVMapView::projection() { return QIVProjection(this); }

int QIVMapView::checkMapArea(const QGeoCoordinate& coordinate, float zoom) const {
    // A static check on MapController that does not depend on this view's camera.
    return MapController::checkMapArea(coordinate, zoom);
}

bool QIVMapView::isReady() const { return d->isReady(); }

QString QIVMapView::errorString() const { return d->map().errorString(); }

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

// Behaves as a tap on the my-location button.
void QIVMapView::followMyLocation() { d->location()->buttonTapped(); }

bool QIVMapView::isFollowingMyLocation() const { return d->location()->isFollowing(); }

void QIVMapView::setAnimateMyLocation(bool animate, int milliseconds) {
    // Milliseconds become seconds: 500 gives 0.5.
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
    // Placed after the base resize, so the controls see the new widget size.
    d->controls()->place();
}

bool QIVMapView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Listeners get the touch signal before the gesture handler moves the map; all four touch
        // types are consumed here.
        reportTouches(static_cast<QTouchEvent*>(event));
        d->gestures()->touchEvent(static_cast<QTouchEvent*>(event));
        return true;
    case QEvent::NativeGesture:
        // A native gesture that desktopGestures declines falls through to QOpenGLWidget.
        if (d->map().desktopGestures().nativeGesture(static_cast<QNativeGestureEvent*>(event))) {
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
        d->map().cancelAnimation();
        emit touchesBegan(event);
        break;
    case QEvent::TouchUpdate:
        emit touchesMoved(event);
        break;
    case QEvent::TouchEnd:
        emit touchesEnded(event);
        break;
    // Covers TouchCancel, the only other type event() passes here.
    default:
        emit touchesCancelled(event);
        break;
    }
    // Accepting, TouchBegin above all, keeps Qt delivering the rest of the touch sequence to this
    // widget.
    event->accept();
}

void QIVMapView::mousePressEvent(QMouseEvent* event) {
    // Any press stops a running animation before gestures handle it.
    d->map().cancelAnimation();
    // The || short-circuits: the gesture handler sees the event only when desktopGestures declines
    // it.
    if (d->map().desktopGestures().mousePress(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mousePressEvent(event);
}

// A double click is handled as one more press.
void QIVMapView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QIVMapView::mouseMoveEvent(QMouseEvent* event) {
    if (d->map().desktopGestures().mouseMove(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void QIVMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (d->map().desktopGestures().mouseRelease(event) || d->gestures()->mouseEvent(event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

QIVMarker* QIVMapView::selectedMarker() const { return d->m_overlays->selectedMarker(); }

void QIVMapView::setSelectedMarker(QIVMarker* marker) {
    d->m_overlays->selectMarker(marker);
    // Emitted on every call, even when the same marker is selected again.
    emit selectedMarkerChanged(marker);
}

QList<QIVMarker*> QIVMapView::markers() const { return d->m_overlays->markers(); }

void QIVMapView::didTapCoordinate(const QPointF& point) {
    const QList<QIVOverlay*> overlays = d->m_overlays->overlaysAt(point);
    // One didTapOverlay per overlay under the point, then the whole list once if it is not empty;
    // didTapAtCoordinate is emitted for every tap.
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
    // An unhandled wheel event is neither accepted nor passed to the base class.
    if (d->map().desktopGestures().wheel(event)) event->accept();
}

void QIVMapView::keyPressEvent(QKeyEvent* event) {
    // One eighth of the view in device pixels: an 800-point-wide view at ratio 2 scrolls 200.
    const double stepX = width() * devicePixelRatioF() * kKeyScrollShare;
    const double stepY = height() * devicePixelRatioF() * kKeyScrollShare;
    switch (event->key()) {
    // Left and Up pass positive amounts, Right and Down negative ones.
    case Qt::Key_Left: d->map().moveCamera(QIVCameraUpdate::scrollBy(stepX, 0), true); break;
    case Qt::Key_Right: d->map().moveCamera(QIVCameraUpdate::scrollBy(-stepX, 0), true); break;
    case Qt::Key_Up: d->map().moveCamera(QIVCameraUpdate::scrollBy(0, stepY), true); break;
    case Qt::Key_Down: d->map().moveCamera(QIVCameraUpdate::scrollBy(0, -stepY), true); break;
    case Qt::Key_Plus:
    // Equal also zooms in, so the unshifted plus/equals key works.
    case Qt::Key_Equal: d->map().moveCamera(QIVCameraUpdate::zoomIn(), true); break;
    case Qt::Key_Minus: d->map().moveCamera(QIVCameraUpdate::zoomOut(), true); break;
    // Other keys go to the base class and return without being accepted here.
    default: QOpenGLWidget::keyPressEvent(event); return;
    }
    event->accept();
}
