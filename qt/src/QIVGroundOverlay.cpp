#include "QIVGroundOverlay.h"

#include <algorithm>
#include <cmath>

#include "OverlayConversion.h"
#include "QIVMapView.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"

namespace {

bool isOrigin(const QGeoCoordinate& coordinate) {
    return coordinate.latitude() == 0.0 && coordinate.longitude() == 0.0;
}

bool isUsable(const QIVCoordinateBounds& bounds) {
    return bounds.isValid() && !isOrigin(bounds.southWest()) && !isOrigin(bounds.northEast());
}

QGeoCoordinate fromWorld(double x, double y) {
    const qiv::LatLng point = qiv::UnitConvertor::FourByte2LatLng(x, y);
    return QGeoCoordinate(point.latitude, point.longitude);
}

}  // namespace

QIVGroundOverlay* QIVGroundOverlay::groundOverlayWithBounds(const QIVCoordinateBounds& bounds, const QImage& icon,
                                                            QObject* parent) {
    if (!bounds.isValid() || icon.isNull()) return nullptr;
    auto* overlay = new QIVGroundOverlay(parent);
    overlay->m_icon = icon;
    overlay->storeBounds(bounds);
    return overlay;
}

QIVGroundOverlay* QIVGroundOverlay::groundOverlayWithPosition(const QGeoCoordinate& position, const QImage& icon,
                                                              double zoomLevel, QObject* parent) {
    if (icon.isNull() || !position.isValid()) return nullptr;
    auto* overlay = new QIVGroundOverlay(parent);
    overlay->m_icon = icon;
    overlay->m_position = position;
    overlay->m_zoomLevel = zoomLevel;
    overlay->m_withPosition = true;
    return overlay;
}

QIVGroundOverlay::QIVGroundOverlay(QObject* parent) : QIVOverlay(parent) {}

QIVGroundOverlay::~QIVGroundOverlay() = default;

void QIVGroundOverlay::setIcon(const QImage& icon) {
    if (icon.isNull()) return;
    m_icon = icon;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserImage(engineId(), m_icon.width(), m_icon.height(),
                                                    OverlayConversion::rgbaRows(m_icon));
    });
}

void QIVGroundOverlay::storeBounds(const QIVCoordinateBounds& bounds) {
    m_bounds = bounds;
    m_boundsCenter = QGeoCoordinate((bounds.southWest().latitude() + bounds.northEast().latitude()) / 2.0,
                                    (bounds.southWest().longitude() + bounds.northEast().longitude()) / 2.0);
}

void QIVGroundOverlay::setBounds(const QIVCoordinateBounds& bounds) {
    if (!bounds.isValid()) return;
    storeBounds(bounds);
    if (m_withPosition) return;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVGroundOverlay::setPosition(const QGeoCoordinate& position) {
    if (!position.isValid()) return;
    if (!m_withPosition && m_bounds.isValid()) {
        // The box moves with the position.
        const double dLatitude = position.latitude() - m_boundsCenter.latitude();
        const double dLongitude = position.longitude() - m_boundsCenter.longitude();
        const QGeoCoordinate& sw = m_bounds.southWest();
        const QGeoCoordinate& ne = m_bounds.northEast();
        storeBounds(QIVCoordinateBounds(QGeoCoordinate(sw.latitude() + dLatitude, sw.longitude() + dLongitude),
                                        QGeoCoordinate(ne.latitude() + dLatitude, ne.longitude() + dLongitude)));
    }
    m_position = position;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVGroundOverlay::setAnchor(const QPointF& anchor) {
    m_anchor = QPointF(std::clamp(anchor.x(), 0.0, 1.0), std::clamp(anchor.y(), 0.0, 1.0));
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVGroundOverlay::setBearing(double bearing) {
    m_bearing = bearing;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserBearing(engineId(), m_bearing);
    });
}

void QIVGroundOverlay::calculateBounds(qiv::VeltarEngine& engine) {
    const std::array<double, 2> anchor = OverlayConversion::world(m_position);
    // World units per screen pixel now, scaled to the overlay's zoom level;
    // the plane's units keep the box exact at any zoom, tilt and bearing.
    const double cameraZoom = map() ? map()->camera().zoom() : m_zoomLevel;
    const double unitsNow = qiv::UnitConvertor::Meter2FourByte(m_position.latitude(), engine.getPixelDistance());
    const double units = unitsNow * std::pow(2.0, cameraZoom - m_zoomLevel);
    const double width = m_icon.width() * units;
    const double height = m_icon.height() * units;
    const double west = anchor[0] - m_anchor.x() * width;
    const double north = anchor[1] + m_anchor.y() * height;
    storeBounds(QIVCoordinateBounds(fromWorld(west, north - height), fromWorld(west + width, north)));
}

void QIVGroundOverlay::calculatePosition() {
    const std::array<double, 2> southWest = OverlayConversion::world(m_bounds.southWest());
    const std::array<double, 2> northEast = OverlayConversion::world(m_bounds.northEast());
    m_position = fromWorld(southWest[0] + m_anchor.x() * (northEast[0] - southWest[0]),
                           northEast[1] - m_anchor.y() * (northEast[1] - southWest[1]));
}

void QIVGroundOverlay::addToEngine(qiv::VeltarEngine& engine) {
    if (m_withPosition) {
        calculateBounds(engine);
    } else if (m_bounds.isValid()) {
        calculatePosition();
    }
    qiv::UserDataController& objects = engine.getUserDataController();
    if (!isUsable(m_bounds) || m_icon.isNull()) {
        objects.removeGroundOverlay(engineId());
        return;
    }
    const std::array<double, 2> southWest = OverlayConversion::world(m_bounds.southWest());
    const std::array<double, 2> northEast = OverlayConversion::world(m_bounds.northEast());
    qiv::UserDataController::GroundOverlay overlay;
    overlay.anchor = {float(m_anchor.x()), float(m_anchor.y())};
    overlay.bearing = float(m_bearing);
    overlay.bounds = qiv::BoundingBox4{southWest[0], southWest[1], northEast[0], northEast[1]};
    overlay.width = m_icon.width();
    overlay.height = m_icon.height();
    overlay.pixels = OverlayConversion::rgbaRows(m_icon);
    objects.addGroundOverlay(engineId(), overlay, float(zIndex()), isVisible());
}

void QIVGroundOverlay::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeGroundOverlay(engineId());
}
