#include "QIVMutablePath.h"

void QIVMutablePath::addCoordinate(const QGeoCoordinate& coordinate) { m_paths.append(coordinate); }

void QIVMutablePath::addLatitude(double latitude, double longitude) {
    m_paths.append(QGeoCoordinate(latitude, longitude));
}

void QIVMutablePath::insertCoordinate(const QGeoCoordinate& coordinate, int index) {
    if (index >= 0 && index <= m_paths.size()) m_paths.insert(index, coordinate);
}

void QIVMutablePath::replaceCoordinateAtIndex(int index, const QGeoCoordinate& coordinate) {
    if (index >= 0 && index < m_paths.size()) m_paths[index] = coordinate;
}

void QIVMutablePath::removeCoordinateAtIndex(int index) {
    if (index >= 0 && index < m_paths.size()) m_paths.removeAt(index);
}

void QIVMutablePath::removeLastCoordinate() {
    if (!m_paths.isEmpty()) m_paths.removeLast();
}

void QIVMutablePath::removeAllCoordinates() { m_paths.clear(); }
