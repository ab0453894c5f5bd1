#include "QIVCoordinateBounds.h"

#include <algorithm>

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

QIVCoordinateBounds::QIVCoordinateBounds()
    : m_northEast(invalidCorner()), m_southWest(invalidCorner()) {}

QIVCoordinateBounds::QIVCoordinateBounds(const QGeoCoordinate& a, const QGeoCoordinate& b)
    : QIVCoordinateBounds() {
    if (!a.isValid() || !b.isValid()) return;
    m_southWest = QGeoCoordinate(std::min(a.latitude(), b.latitude()),
                                 std::min(a.longitude(), b.longitude()));
    m_northEast = QGeoCoordinate(std::max(a.latitude(), b.latitude()),
                                 std::max(a.longitude(), b.longitude()));
    m_valid = true;
}

bool QIVCoordinateBounds::operator==(const QIVCoordinateBounds& other) const {
    return m_valid == other.m_valid &&
           m_southWest.latitude() == other.m_southWest.latitude() &&
           m_southWest.longitude() == other.m_southWest.longitude() &&
           m_northEast.latitude() == other.m_northEast.latitude() &&
           m_northEast.longitude() == other.m_northEast.longitude();
}
