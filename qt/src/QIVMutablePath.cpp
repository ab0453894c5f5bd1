/*
 * Edits the coordinate list behind QIVPath's shared pointer. Each write through d detaches it from
 * copies first, so paths copied earlier keep their coordinates, and an index out of range makes a
 * call do nothing.
 */
#include "QIVMutablePath.h"

#include "QIVPathPrivate.h"

void QIVMutablePath::addCoordinate(const QGeoCoordinate& coordinate) { d->m_coordinates.append(coordinate); }

void QIVMutablePath::addLatitude(double latitude, double longitude) {
    d->m_coordinates.append(QGeoCoordinate(latitude, longitude));
}

void QIVMutablePath::insertCoordinate(const QGeoCoordinate& coordinate, int index) {
    // count() itself is accepted and appends: on a path of 3, index 3 adds a fourth coordinate at
    // the end.
    if (index >= 0 && index <= count()) d->m_coordinates.insert(index, coordinate);
}

void QIVMutablePath::replaceCoordinateAtIndex(int index, const QGeoCoordinate& coordinate) {
    if (index >= 0 && index < count()) d->m_coordinates[index] = coordinate;
}

void QIVMutablePath::removeCoordinateAtIndex(int index) {
    if (index >= 0 && index < count()) d->m_coordinates.removeAt(index);
}

void QIVMutablePath::removeLastCoordinate() {
    if (count() > 0) d->m_coordinates.removeLast();
}

void QIVMutablePath::removeAllCoordinates() { d->m_coordinates.clear(); }
