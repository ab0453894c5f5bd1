/*
 * Wraps a map view pointer in implicitly shared data and forwards both conversions to it,
 * answering a default QPointF or an invalid QGeoCoordinate when the pointer is null.
 */
#include "QIVProjection.h"

#include "QIVMapView.h"
#include "QIVProjectionPrivate.h"

QIVProjection::QIVProjection(QIVMapView* map) : d(new QIVProjectionPrivate) { d->m_map = map; }

QIVProjection::QIVProjection(const QIVProjection& other) = default;
QIVProjection& QIVProjection::operator=(const QIVProjection& other) = default;
QIVProjection::~QIVProjection() = default;

QIVMapView* QIVProjection::map() const { return d->m_map; }

QPointF QIVProjection::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return d->m_map ? d->m_map->pointForCoordinate(coordinate) : QPointF();
}

QGeoCoordinate QIVProjection::coordinateForPoints(const QPointF& point) const {
    return d->m_map ? d->m_map->coordinateForPoints(point) : QGeoCoordinate();
}

// Compares only the map pointer, so two default-built projections are equal.
bool QIVProjection::operator==(const QIVProjection& other) const { return d->m_map == other.d->m_map; }
