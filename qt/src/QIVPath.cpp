#include "QIVPath.h"

QIVPath::QIVPath(const QList<QGeoCoordinate>& coordinates) : m_paths(coordinates) {}

QGeoCoordinate QIVPath::coordinateAtIndex(int index) const {
    return index >= 0 && index < m_paths.size() ? m_paths.at(index) : QGeoCoordinate();
}
