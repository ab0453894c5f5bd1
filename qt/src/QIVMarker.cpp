#include "QIVMarker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "InfoWindowView.h"
#include "MarkerImages.h"
#include "MarkerPinView.h"
#include "OverlayBridge.h"
#include "QIVMapView.h"
#include "QIVMapViewDelegate.h"

namespace {
QPointF limited(const QPointF& anchor) {
    return QPointF(std::clamp(anchor.x(), 0.0, 1.0), std::clamp(anchor.y(), 0.0, 1.0));
}
}  // namespace

QIVMarker* QIVMarker::markerWithPosition(const QGeoCoordinate& position, QObject* parent) {
    return new QIVMarker(position, parent);
}

QIVMarker::QIVMarker(const QGeoCoordinate& position, QObject* parent) : QIVOverlay(parent), m_position(position) {
    connect(this, &QIVOverlay::titleChanged, this, &QIVMarker::makeInfoImage);
    connect(this, &QIVOverlay::visibleChanged, this, &QIVMarker::updateShown);
    connect(this, &QIVOverlay::tappableChanged, this, &QIVMarker::updateShown);
}

QIVMarker::~QIVMarker() {
    dropWidgets();
    delete m_customInfoWindow;
}

void QIVMarker::dropWidgets() {
    delete m_pin;
    delete m_balloon;
    if (m_customInfoWindow) m_customInfoWindow->hide();
}

// Markers are widgets, not engine objects.
void QIVMarker::addToEngine(qiv::VeltarEngine&) {}
void QIVMarker::removeFromEngine(qiv::VeltarEngine&) {}

void QIVMarker::mapChanged(QIVMapView* previous) {
    (void)previous;
    if (!map()) {
        dropWidgets();
        return;
    }
    makeMarkerImage();
    makeInfoImage();
}

void QIVMarker::setPosition(const QGeoCoordinate& position) { m_position = position; }

void QIVMarker::setSnipett(const QString& snippet) {
    m_snippet = snippet;
    makeInfoImage();
}

void QIVMarker::setIcon(const QImage& icon) {
    m_icon = icon;
    makeMarkerImage();
}

void QIVMarker::setGroundAnchor(const QPointF& anchor) {
    m_groundAnchor = limited(anchor);
    if (m_pin) m_pin->setGroundAnchor(m_groundAnchor);
    updateDrawPoint();
}

void QIVMarker::setInfoWindowAnchor(const QPointF& anchor) {
    m_infoWindowAnchor = limited(anchor);
    updateDrawPoint();
}

void QIVMarker::setRotation(double rotation) {
    m_rotation = rotation;
    if (m_pin) m_pin->setRotation(rotation);
    updateDrawPoint();
}

void QIVMarker::setOpacity(float opacity) {
    m_opacity = opacity;
    if (m_pin) m_pin->setOpacity(opacity);
}

void QIVMarker::setSelecting(bool selecting) {
    if (selecting == m_selecting) return;
    m_selecting = selecting;
    updateShown();
    emit selectingChanged(selecting);
}

void QIVMarker::setCustomInfoWindow(QWidget* window) {
    if (window == m_customInfoWindow) return;
    delete m_customInfoWindow;
    m_customInfoWindow = window;
    makeInfoImage();
}

void QIVMarker::selectedMarker() {
    if (map()) map()->setSelectedMarker(this);
}

void QIVMarker::becomeSelected() {
    setSelecting(true);
    QIVMapViewDelegate* delegate = map() ? map()->delegate() : nullptr;
    if (isTappable() && delegate) {
        if (QWidget* window = delegate->markerInfoWindow(map(), this)) setCustomInfoWindow(window);
    }
    moveToTop();
}

void QIVMarker::moveToTop() {
    if (m_pin) m_pin->raise();
    if (QWidget* window = placedInfoWindow()) window->raise();
}

QWidget* QIVMarker::pinView() const { return m_pin; }

QWidget* QIVMarker::infoWindowView() const { return placedInfoWindow(); }

QWidget* QIVMarker::placedInfoWindow() const {
    if (m_customInfoWindow) return m_customInfoWindow;
    return m_balloon;
}

void QIVMarker::makeMarkerImage() {
    if (!map()) return;
    if (m_icon.isNull()) m_icon = MarkerImages::defaultPin();
    if (!m_pin) {
        m_pin = new MarkerPinView(map());
        connect(m_pin, &MarkerPinView::tapped, this, &QIVMarker::pinTapped);
    }
    m_pin->setImage(m_icon);
    m_pin->setGroundAnchor(m_groundAnchor);
    m_pin->setRotation(m_rotation);
    m_pin->setOpacity(m_opacity);
    updateShown();
    updateDrawPoint();
}

void QIVMarker::makeInfoImage() {
    if (!map()) return;
    delete m_balloon;
    if (m_customInfoWindow) {
        m_customInfoWindow->setParent(map());
        m_customInfoWindow->installEventFilter(this);
        if (m_customInfoWindow->size().isEmpty()) m_customInfoWindow->adjustSize();
    } else if (!title().isEmpty() || !m_snippet.isEmpty()) {
        m_balloon = new InfoWindowView(title(), m_snippet, map());
        m_balloon->installEventFilter(this);
    }
    updateShown();
    updateDrawPoint();
}

void QIVMarker::updateShown() {
    if (m_pin) {
        m_pin->setVisible(isVisible());
        m_pin->setAttribute(Qt::WA_TransparentForMouseEvents, !isTappable());
    }
    if (m_balloon && m_customInfoWindow) m_balloon->hide();
    if (QWidget* window = placedInfoWindow()) {
        window->setVisible(isVisible() && m_selecting && map());
        window->setAttribute(Qt::WA_TransparentForMouseEvents, !isTappable());
        if (m_selecting) window->raise();
    }
}

QPointF QIVMarker::infoWindowTip(const QPointF& ground) const {
    const QSizeF size = m_pin ? m_pin->imageSize() : QSizeF();
    // From the ground anchor to the info window anchor on the image, turned
    // with the pin.
    const QPointF reach((m_infoWindowAnchor.x() - m_groundAnchor.x()) * size.width(),
                        (m_infoWindowAnchor.y() - m_groundAnchor.y()) * size.height());
    QTransform turn;
    turn.rotate(m_rotation);
    return ground + turn.map(reach);
}

void QIVMarker::updateDrawPoint() {
    if (!map() || !m_pin) return;
    const QPointF ground = map()->pointForCoordinate(m_position);
    m_pin->placeAt(ground);
    if (QWidget* window = placedInfoWindow()) {
        const QPointF tip = infoWindowTip(ground);
        window->move(int(std::lround(tip.x() - window->width() / 2.0)), int(std::lround(tip.y())) - window->height());
    }
}

void QIVMarker::pinTapped() {
    QIVMapView* view = map();
    if (!view) return;
    selectedMarker();
    emit view->didTapMarker(this);
}

bool QIVMarker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != placedInfoWindow() || !map()) return QIVOverlay::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_infoWindowPress = static_cast<QMouseEvent*>(event)->timestamp();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_infoWindowPress) {
        // Event times, so that a touch lasts as long as the user held it.
        const bool tap = static_cast<QMouseEvent*>(event)->timestamp() - *m_infoWindowPress <= kTapMilliseconds;
        m_infoWindowPress.reset();
        if (!isTappable()) return true;
        if (tap) {
            emit map()->didTapInfoWindowOfMarker(this);
        } else {
            emit map()->didLongPressInfoWindowOfMarker(this);
        }
        return true;
    }
    return QIVOverlay::eventFilter(watched, event);
}
