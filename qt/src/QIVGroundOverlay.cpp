/*
 * Keeps a ground image's box, position, anchor and bearing, and hands them to the engine's user
 * data controller. A box-based overlay derives its position from the box and anchor; a
 * position-based one derives its box from the camera's pixel size, the zoom difference and the
 * image size each time addToEngine runs. Setters store the new value, queue an engine update
 * through updateEngine (a full re-add, or only the bearing), then emit their change signal.
 * storeBounds is the only writer of the box and keeps boundsCenter in step with it.
 */
#include "QIVGroundOverlay.h"

#include <algorithm>
#include <cmath>

#include "OverlayConversion.h"
#include "QIVGroundOverlayPrivate.h"
#include "QIVMapView.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"

namespace {

// Exact equality: only a coordinate at exactly latitude 0 and longitude 0 counts.
bool isOrigin(const QGeoCoordinate& coordinate) {
    return coordinate.latitude() == 0.0 && coordinate.longitude() == 0.0;
}

// The box the engine is given must be valid with neither corner at (0, 0); otherwise addToEngine
// removes the engine object instead of adding one.
bool isUsable(const QIVCoordinateBounds& bounds) {
    return bounds.isValid() && !isOrigin(bounds.southWest()) && !isOrigin(bounds.northEast());
}

// Turns a point in the engine's world units back into degrees, for corners and positions computed
// in world units.
QGeoCoordinate fromWorld(double x, double y) {
    const qiv::LatLng point = qiv::UnitConvertor::FourByte2LatLng(x, y);
    return QGeoCoordinate(point.latitude, point.longitude);
}

}  // namespace

QIVGroundOverlay* QIVGroundOverlay::groundOverlayWithBounds(const QIVCoordinateBounds& bounds, const QImage& icon,
                                                            QObject* parent) {
    if (!bounds.isValid() || icon.isNull()) return nullptr;
    auto* overlay = new QIVGroundOverlay(parent);
    overlay->d->m_icon = icon;
    // storeBounds rather than plain assignment, so boundsCenter is set as well; no engine update
    // or signal is sent from the factory.
    overlay->storeBounds(bounds);
    return overlay;
}

QIVGroundOverlay* QIVGroundOverlay::groundOverlayWithPosition(const QGeoCoordinate& position, const QImage& icon,
                                                              double zoomLevel, QObject* parent) {
    if (icon.isNull() || !position.isValid()) return nullptr;
    auto* overlay = new QIVGroundOverlay(parent);
    overlay->d->m_icon = icon;
    overlay->d->m_position = position;
    overlay->d->m_zoomLevel = zoomLevel;
    // No code here clears this flag later, so addToEngine keeps recomputing this overlay's box
    // from its position.
    overlay->d->m_withPosition = true;
    return overlay;
}

QIVGroundOverlay::QIVGroundOverlay(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVGroundOverlayPrivate>()) {}

QIVGroundOverlay::~QIVGroundOverlay() = default;

QImage QIVGroundOverlay::icon() const { return d->m_icon; }

void QIVGroundOverlay::setIcon(const QImage& icon) {
    if (icon.isNull() || icon == d->m_icon) return;
    d->m_icon = icon;
    // Added anew rather than given the image: the engine has no object for
    // an overlay that had no image yet, and a position-based box follows
    // the image's size.
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit iconChanged(icon);
}

void QIVGroundOverlay::storeBounds(const QIVCoordinateBounds& bounds) {
    d->m_bounds = bounds;
    // The plain mean of the corner degrees, e.g. south-west (10, 20) and north-east (12, 24) give
    // (11, 22).
    d->m_boundsCenter = QGeoCoordinate((bounds.southWest().latitude() + bounds.northEast().latitude()) / 2.0,
                                    (bounds.southWest().longitude() + bounds.northEast().longitude()) / 2.0);
}

QIVCoordinateBounds QIVGroundOverlay::bounds() const { return d->m_bounds; }

void QIVGroundOverlay::setBounds(const QIVCoordinateBounds& bounds) {
    if (!bounds.isValid() || bounds == d->m_bounds) return;
    storeBounds(bounds);
    // A position-based overlay stores and signals the box, but its engine box is recomputed from
    // the position on every add, so nothing is sent.
    if (!d->m_withPosition) updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit boundsChanged(bounds);
}

QGeoCoordinate QIVGroundOverlay::position() const { return d->m_position; }

void QIVGroundOverlay::setPosition(const QGeoCoordinate& position) {
    if (!position.isValid() || position == d->m_position) return;
    // Only a box-based overlay with a valid box is shifted; a position-based one gets a new box
    // from addToEngine instead.
    const bool boxMoves = !d->m_withPosition && d->m_bounds.isValid();
    if (boxMoves) {
        // The box moves with the position.
        const double dLatitude = position.latitude() - d->m_boundsCenter.latitude();
        const double dLongitude = position.longitude() - d->m_boundsCenter.longitude();
        const QGeoCoordinate& sw = d->m_bounds.southWest();
        const QGeoCoordinate& ne = d->m_bounds.northEast();
        storeBounds(QIVCoordinateBounds(QGeoCoordinate(sw.latitude() + dLatitude, sw.longitude() + dLongitude),
                                        QGeoCoordinate(ne.latitude() + dLatitude, ne.longitude() + dLongitude)));
    }
    d->m_position = position;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit positionChanged(position);
    // boundsChanged follows positionChanged, so its listeners already see the new position.
    if (boxMoves) emit boundsChanged(d->m_bounds);
}

QPointF QIVGroundOverlay::anchor() const { return d->m_anchor; }

void QIVGroundOverlay::setAnchor(const QPointF& anchor) {
    // Out-of-range fractions are clamped, not rejected: (1.4, -0.2) becomes (1, 0).
    const QPointF limited(std::clamp(anchor.x(), 0.0, 1.0), std::clamp(anchor.y(), 0.0, 1.0));
    if (limited == d->m_anchor) return;
    d->m_anchor = limited;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit anchorChanged(limited);
}

double QIVGroundOverlay::bearing() const { return d->m_bearing; }

void QIVGroundOverlay::setBearing(double bearing) {
    if (bearing == d->m_bearing) return;
    d->m_bearing = bearing;
    // Only the bearing is sent; the box and image stay as the engine has them.
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserBearing(engineId(), d->m_bearing);
    });
    emit bearingChanged(bearing);
}

double QIVGroundOverlay::zoomLevel() const { return d->m_zoomLevel; }

bool QIVGroundOverlay::withPosition() const { return d->m_withPosition; }

QGeoCoordinate QIVGroundOverlay::boundsCenter() const { return d->m_boundsCenter; }

// Needs map() to be set; addToEngine checks it before calling here.
void QIVGroundOverlay::calculateBounds(qiv::VeltarEngine& engine) {
    const std::array<double, 2> anchor = OverlayConversion::world(d->m_position);
    // World units per screen pixel now, scaled to the overlay's zoom level;
    // the plane's units keep the box exact at any zoom, tilt and bearing.
    // The engine gives metres per pixel at the camera's target, so they are
    // turned back into units there: a pixel covers the same units anywhere
    // on the plane, but not the same metres.
    const QIVCameraPosition camera = map()->camera();
    const double metresPerUnit = qiv::UnitConvertor::FourByte2Meter(camera.target().latitude(), 1.0);
    const double unitsNow = engine.getPixelDistance() / metresPerUnit;
    // The factor 2^(camera zoom − overlay zoom) turns units per pixel now into units per pixel at
    // the overlay's zoom: 0.5 units at camera zoom 16 with overlay zoom 15 gives 1.0.
    const double units = unitsNow * std::pow(2.0, camera.zoom() - d->m_zoomLevel);
    // The image's natural size: its points, in the screen's pixels.
    const double pixelsPerImagePixel = map()->devicePixelRatioF() / d->m_icon.devicePixelRatio();
    const double width = d->m_icon.width() * pixelsPerImagePixel * units;
    const double height = d->m_icon.height() * pixelsPerImagePixel * units;
    // World y grows northward here. Anchor point (1000, 500), width 200, height 100 and anchor
    // (0.5, 0.5) give west 900 and north 550, so the box runs from (900, 450) to (1100, 550).
    const double west = anchor[0] - d->m_anchor.x() * width;
    const double north = anchor[1] + d->m_anchor.y() * height;
    storeBounds(QIVCoordinateBounds(fromWorld(west, north - height), fromWorld(west + width, north)));
}

// Works in world units, as calculateBounds does. The box (900, 450)–(1100, 550) with anchor (0.5,
// 0.5) gives x 1000 and y 550 − 50 = 500.
void QIVGroundOverlay::calculatePosition() {
    const std::array<double, 2> southWest = OverlayConversion::world(d->m_bounds.southWest());
    const std::array<double, 2> northEast = OverlayConversion::world(d->m_bounds.northEast());
    d->m_position = fromWorld(southWest[0] + d->m_anchor.x() * (northEast[0] - southWest[0]),
                           northEast[1] - d->m_anchor.y() * (northEast[1] - southWest[1]));
}

void QIVGroundOverlay::addToEngine(qiv::VeltarEngine& engine) {
    // A position-based overlay without a map keeps its previous box; a box-based one without a
    // valid box keeps its previous position.
    if (d->m_withPosition && map()) {
        calculateBounds(engine);
    } else if (d->m_bounds.isValid()) {
        calculatePosition();
    }
    qiv::UserDataController& objects = engine.getUserDataController();
    // An unusable box or a missing image takes the overlay off the map rather than leaving an
    // older image drawn.
    if (!isUsable(d->m_bounds) || d->m_icon.isNull()) {
        objects.removeGroundOverlay(engineId());
        return;
    }
    const std::array<double, 2> southWest = OverlayConversion::world(d->m_bounds.southWest());
    const std::array<double, 2> northEast = OverlayConversion::world(d->m_bounds.northEast());
    qiv::UserDataController::GroundOverlay overlay;
    overlay.anchor = {float(d->m_anchor.x()), float(d->m_anchor.y())};
    overlay.bearing = float(d->m_bearing);
    overlay.bounds = qiv::BoundingBox4{southWest[0], southWest[1], northEast[0], northEast[1]};
    overlay.width = d->m_icon.width();
    overlay.height = d->m_icon.height();
    // The image's pixels are passed as rows converted by OverlayConversion::rgbaRows, with the
    // width and height above.
    overlay.pixels = OverlayConversion::rgbaRows(d->m_icon);
    // Stacking order and visibility come from the QIVOverlay base.
    objects.addGroundOverlay(engineId(), overlay, float(zIndex()), isVisible());
}

void QIVGroundOverlay::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeGroundOverlay(engineId());
}
