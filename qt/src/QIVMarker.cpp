/*
 * Shows a marker on a map view as widgets rather than as engine objects: a pin image and, while
 * selected, an info window, which is the custom widget when one is set and otherwise a balloon
 * built from the title and snippet. Each setter stores its value in the private part, passes it to
 * the pin, places the widgets again through updateDrawPoint and emits its signal only when the
 * value changed. The widgets exist only while the marker has a map, as children of that map. Pin
 * taps select the marker through the view, and presses on the info window are reported through the
 * view's signals.
 */
#include "QIVMarker.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "InfoWindowView.h"
#include "MarkerImages.h"
#include "MarkerPinView.h"
#include "OverlayBridge.h"
#include "PressTracker.h"
#include "QIVMapView.h"
#include "QIVMapViewDelegate.h"
#include "QIVMarkerPrivate.h"

namespace {
// Keeps each axis within 0..1, e.g. (1.4, -0.2) becomes (1, 0); the anchor setters compare the
// clamped value, so an anchor that clamps to the current one emits nothing.
QPointF limited(const QPointF& anchor) {
    return QPointF(std::clamp(anchor.x(), 0.0, 1.0), std::clamp(anchor.y(), 0.0, 1.0));
}
}  // namespace

QIVMarker* QIVMarker::markerWithPosition(const QGeoCoordinate& position, QObject* parent) {
    return new QIVMarker(position, parent);
}

// A title change rebuilds the info window; visibility and tappability changes are applied to the
// widgets that already exist.
QIVMarker::QIVMarker(const QGeoCoordinate& position, QObject* parent)
    : QIVOverlay(parent), d(std::make_unique<QIVMarkerPrivate>()) {
    d->m_position = position;
    connect(this, &QIVOverlay::titleChanged, this, &QIVMarker::makeInfoImage);
    connect(this, &QIVOverlay::visibleChanged, this, &QIVMarker::updateShown);
    connect(this, &QIVOverlay::tappableChanged, this, &QIVMarker::updateShown);
}

// dropWidgets only hides the custom window, so it is deleted here.
QIVMarker::~QIVMarker() {
    dropWidgets();
    delete d->m_customInfoWindow;
}

// The custom window is kept, only hidden, so that the marker can place it on its next map.
void QIVMarker::dropWidgets() {
    delete d->m_pin;
    delete d->m_balloon;
    if (d->m_customInfoWindow) d->m_customInfoWindow->hide();
}

// Markers are widgets, not engine objects.
void QIVMarker::addToEngine(qiv::VeltarEngine&) {}
void QIVMarker::removeFromEngine(qiv::VeltarEngine&) {}

void QIVMarker::mapChanged(QIVMapView* previous) {
    // The pin and balloon are children of the map they stand on: a marker
    // that leaves a map drops them and gets new ones on the next.
    if (previous != map()) dropWidgets();
    // Without a map nothing is made.
    if (!map()) return;
    // The pin comes first: updateDrawPoint places nothing without it, and the info window's tip
    // depends on the pin's image size.
    makeMarkerImage();
    makeInfoImage();
}

QGeoCoordinate QIVMarker::position() const { return d->m_position; }

void QIVMarker::setPosition(const QGeoCoordinate& position) {
    if (position == d->m_position) return;
    d->m_position = position;
    updateDrawPoint();
    emit positionChanged(position);
}

QString QIVMarker::Snipett() const { return d->m_snippet; }

void QIVMarker::setSnipett(const QString& snippet) {
    if (snippet == d->m_snippet) return;
    d->m_snippet = snippet;
    makeInfoImage();
    emit SnipettChanged(snippet);
}

QImage QIVMarker::icon() const { return d->m_icon; }

void QIVMarker::setIcon(const QImage& icon) {
    if (icon == d->m_icon) return;
    d->m_icon = icon;
    makeMarkerImage();
    emit iconChanged(icon);
}

QPointF QIVMarker::groundAnchor() const { return d->m_groundAnchor; }

void QIVMarker::setGroundAnchor(const QPointF& anchor) {
    if (limited(anchor) == d->m_groundAnchor) return;
    d->m_groundAnchor = limited(anchor);
    if (d->m_pin) d->m_pin->setGroundAnchor(d->m_groundAnchor);
    updateDrawPoint();
    emit groundAnchorChanged(d->m_groundAnchor);
}

QPointF QIVMarker::infoWindowAnchor() const { return d->m_infoWindowAnchor; }

void QIVMarker::setInfoWindowAnchor(const QPointF& anchor) {
    if (limited(anchor) == d->m_infoWindowAnchor) return;
    d->m_infoWindowAnchor = limited(anchor);
    updateDrawPoint();
    emit infoWindowAnchorChanged(d->m_infoWindowAnchor);
}

double QIVMarker::rotation() const { return d->m_rotation; }

void QIVMarker::setRotation(double rotation) {
    if (rotation == d->m_rotation) return;
    d->m_rotation = rotation;
    if (d->m_pin) d->m_pin->setRotation(rotation);
    updateDrawPoint();
    emit rotationChanged(rotation);
}

float QIVMarker::opacity() const { return d->m_opacity; }

void QIVMarker::setOpacity(float opacity) {
    if (opacity == d->m_opacity) return;
    d->m_opacity = opacity;
    if (d->m_pin) d->m_pin->setOpacity(opacity);
    emit opacityChanged(opacity);
}

QVariant QIVMarker::userData() const { return d->m_userData; }

void QIVMarker::setUserData(const QVariant& data) {
    if (data == d->m_userData) return;
    d->m_userData = data;
    emit userDataChanged(data);
}

bool QIVMarker::isSelecting() const { return d->m_selecting; }

void QIVMarker::setSelecting(bool selecting) {
    if (selecting == d->m_selecting) return;
    d->m_selecting = selecting;
    updateShown();
    emit selectingChanged(selecting);
}

QWidget* QIVMarker::customInfoWindow() const { return d->m_customInfoWindow; }

// The marker owns the window, so replacing it deletes the previous one.
void QIVMarker::setCustomInfoWindow(QWidget* window) {
    if (window == d->m_customInfoWindow) return;
    delete d->m_customInfoWindow;
    d->m_customInfoWindow = window;
    makeInfoImage();
}

void QIVMarker::selectedMarker() {
    if (map()) map()->setSelectedMarker(this);
}

// The delegate is asked only for tappable markers, and its window replaces any custom one; raising
// comes last so the selected marker sits above the others.
void QIVMarker::becomeSelected() {
    setSelecting(true);
    QIVMapViewDelegate* delegate = map() ? map()->delegate() : nullptr;
    if (isTappable() && delegate) {
        if (QWidget* window = delegate->markerInfoWindow(map(), this)) setCustomInfoWindow(window);
    }
    moveToTop();
}

void QIVMarker::moveToTop() {
    if (d->m_pin) d->m_pin->raise();
    if (QWidget* window = placedInfoWindow()) window->raise();
}

QWidget* QIVMarker::pinView() const { return d->m_pin; }

QWidget* QIVMarker::infoWindowView() const { return placedInfoWindow(); }

// A custom window takes precedence over the balloon.
QWidget* QIVMarker::placedInfoWindow() const {
    if (d->m_customInfoWindow) return d->m_customInfoWindow;
    return d->m_balloon;
}

void QIVMarker::makeMarkerImage() {
    if (!map()) return;
    // A null icon becomes the default pin, so icon() afterwards returns that image.
    if (d->m_icon.isNull()) d->m_icon = MarkerImages::defaultPin();
    if (!d->m_pin) {
        d->m_pin = new MarkerPinView(map());
        connect(d->m_pin, &MarkerPinView::tapped, this, &QIVMarker::pinTapped);
    }
    d->m_pin->setImage(MarkerImages::pinImage(d->m_icon));
    d->m_pin->setGroundAnchor(d->m_groundAnchor);
    d->m_pin->setRotation(d->m_rotation);
    d->m_pin->setOpacity(d->m_opacity);
    updateShown();
    updateDrawPoint();
}

// The balloon is made again on every call; with no custom window and both title and snippet empty,
// the marker has no info window.
void QIVMarker::makeInfoImage() {
    if (!map()) return;
    delete d->m_balloon;
    if (d->m_customInfoWindow) {
        d->m_customInfoWindow->setParent(map());
        watchInfoWindow(d->m_customInfoWindow);
        if (d->m_customInfoWindow->size().isEmpty()) d->m_customInfoWindow->adjustSize();
    } else if (!title().isEmpty() || !d->m_snippet.isEmpty()) {
        d->m_balloon = new InfoWindowView(title(), d->m_snippet, map());
        watchInfoWindow(d->m_balloon);
    }
    updateShown();
    updateDrawPoint();
}

void QIVMarker::updateShown() {
    if (d->m_pin) {
        d->m_pin->setVisible(isVisible());
        d->m_pin->setAttribute(Qt::WA_TransparentForMouseEvents, !isTappable());
    }
    if (d->m_balloon && d->m_customInfoWindow) d->m_balloon->hide();
    if (QWidget* window = placedInfoWindow()) {
        // The window shows only while the marker is visible, selected and on a map; a non-tappable
        // marker lets clicks pass through to the map.
        window->setVisible(isVisible() && d->m_selecting && map());
        window->setAttribute(Qt::WA_TransparentForMouseEvents, !isTappable());
        if (d->m_selecting) window->raise();
    }
}

// Example: a 40×60 image with ground anchor (0.5, 1) and info anchor (0.5, 0) gives a reach of (0,
// -60), so the tip is 60 points above the ground point; turned by 90 degrees it becomes (60, 0),
// to the right.
QPointF QIVMarker::infoWindowTip(const QPointF& ground) const {
    const QSizeF size = d->m_pin ? d->m_pin->imageSize() : QSizeF();
    // From the ground anchor to the info window anchor on the image, turned
    // with the pin.
    const QPointF reach((d->m_infoWindowAnchor.x() - d->m_groundAnchor.x()) * size.width(),
                        (d->m_infoWindowAnchor.y() - d->m_groundAnchor.y()) * size.height());
    QTransform turn;
    turn.rotate(d->m_rotation);
    return ground + turn.map(reach);
}

void QIVMarker::updateDrawPoint() {
    if (!map() || !d->m_pin) return;
    const QPointF ground = map()->pointForCoordinate(d->m_position);
    d->m_pin->placeAt(ground);
    if (QWidget* window = placedInfoWindow()) {
        const QPointF tip = infoWindowTip(ground);
        // The window is centred on the tip with its bottom edge there: a tip at (100, 200) and an
        // 80×30 window give a top-left corner of (60, 170).
        window->move(int(std::lround(tip.x() - window->width() / 2.0)), int(std::lround(tip.y())) - window->height());
    }
}

// Selecting goes through the view so the other markers are deselected before didTapMarker is sent.
void QIVMarker::pinTapped() {
    QIVMapView* view = map();
    if (!view) return;
    selectedMarker();
    emit view->didTapMarker(this);
}

void QIVMarker::watchInfoWindow(QWidget* window) {
    // Once per widget: a custom window is placed again at every selection.
    if (window->findChild<PressTracker*>(QString(), Qt::FindDirectChildrenOnly)) return;
    // The tracker is a child of the window, which is also what the check above finds on a later
    // call.
    auto* presses = new PressTracker(window, kTapMilliseconds);
    connect(presses, &PressTracker::tapped, this, [this, window] { infoWindowPressed(window, true); });
    connect(presses, &PressTracker::longPressed, this, [this, window] { infoWindowPressed(window, false); });
}

// Presses on a window that is no longer the placed one, or on a marker that is off its map or no
// longer tappable, are ignored.
void QIVMarker::infoWindowPressed(QWidget* window, bool tap) {
    if (window != placedInfoWindow() || !map() || !isTappable()) return;
    if (tap) {
        emit map()->didTapInfoWindowOfMarker(this);
    } else {
        emit map()->didLongPressInfoWindowOfMarker(this);
    }
}
