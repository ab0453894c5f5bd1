/*
 * Holds an axis-aligned latitude/longitude box as a south-west and a north-east corner plus a
 * validity flag, with implicitly shared data. A default box is empty: both corners sit at (-180,
 * -180), which QGeoCoordinate reports as invalid. The two-corner constructor accepts any two valid
 * coordinates and orders them itself.
 */
#include "QIVCoordinateBounds.h"

#include <algorithm>

#include "QIVCoordinateBoundsPrivate.h"

namespace {
// The corner of a box that holds no valid coordinates. QGeoCoordinate's
// constructor refuses latitudes beyond 90, so it is built field by field.
QGeoCoordinate invalidCorner() {
    QGeoCoordinate corner;
    corner.setLatitude(-180.0);
    corner.setLongitude(-180.0);
    return corner;
}
}  // namespace

QIVCoordinateBounds::QIVCoordinateBounds() : d(new QIVCoordinateBoundsPrivate) {
    d->m_northEast = invalidCorner();
    d->m_southWest = invalidCorner();
}

QIVCoordinateBounds::QIVCoordinateBounds(const QGeoCoordinate& a, const QGeoCoordinate& b)
    : QIVCoordinateBounds() {
    // If either corner is invalid, the empty box built by the delegated constructor is kept.
    if (!a.isValid() || !b.isValid()) return;
    // Taking the min and max sorts the corners: a = (10, 20) and b = (-5, 30) give south-west (-5,
    // 20) and north-east (10, 30). Longitudes 170 and -170 give a box from -170 to 170, so the box
    // never crosses the antimeridian.
    d->m_southWest = QGeoCoordinate(std::min(a.latitude(), b.latitude()),
                                    std::min(a.longitude(), b.longitude()));
    d->m_northEast = QGeoCoordinate(std::max(a.latitude(), b.latitude()),
                                    std::max(a.longitude(), b.longitude()));
    d->m_valid = true;
}

QIVCoordinateBounds::QIVCoordinateBounds(const QIVCoordinateBounds& other) = default;
QIVCoordinateBounds& QIVCoordinateBounds::operator=(const QIVCoordinateBounds& other) = default;
QIVCoordinateBounds::~QIVCoordinateBounds() = default;

QGeoCoordinate QIVCoordinateBounds::northEast() const { return d->m_northEast; }

QGeoCoordinate QIVCoordinateBounds::southWest() const { return d->m_southWest; }

bool QIVCoordinateBounds::isValid() const { return d->m_valid; }

bool QIVCoordinateBounds::operator==(const QIVCoordinateBounds& other) const {
    // Two empty boxes compare equal, because their corners are the same (-180, -180); altitudes
    // are not compared.
    return d->m_valid == other.d->m_valid &&
           d->m_southWest.latitude() == other.d->m_southWest.latitude() &&
           d->m_southWest.longitude() == other.d->m_southWest.longitude() &&
           d->m_northEast.latitude() == other.d->m_northEast.latitude() &&
           d->m_northEast.longitude() == other.d->m_northEast.longitude();
}
