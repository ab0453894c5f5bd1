/*
 * Holds a path's coordinates behind a QSharedDataPointer, so copies are cheap and share their data
 * until a mutable path writes to one of them.
 */
#include "QIVPath.h"

#include "QIVPathPrivate.h"

QIVPath::QIVPath() : d(new QIVPathPrivate) {}

QIVPath::QIVPath(const QList<QGeoCoordinate>& coordinates) : QIVPath() { d->m_coordinates = coordinates; }

QIVPath::QIVPath(const QIVPath& other) = default;
QIVPath& QIVPath::operator=(const QIVPath& other) = default;
QIVPath::~QIVPath() = default;

int QIVPath::count() const { return d->m_coordinates.size(); }

QGeoCoordinate QIVPath::coordinateAtIndex(int index) const {
    return index >= 0 && index < count() ? d->m_coordinates.at(index) : QGeoCoordinate();
}

const QList<QGeoCoordinate>& QIVPath::getCoords() const { return d->m_coordinates; }

// Compares the lists element by element, so two paths with equal coordinates are equal even when
// they do not share data.
bool QIVPath::operator==(const QIVPath& other) const { return d->m_coordinates == other.d->m_coordinates; }
