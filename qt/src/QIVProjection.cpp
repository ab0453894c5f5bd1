#include "QIVProjection.h"

#include "QIVMapView.h"

QIVProjection::QIVProjection(QIVMapView* map) : m_map(map) {}

QIVMapView* QIVProjection::map() const { return m_map; }

QPointF QIVProjection::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return m_map ? m_map->pointForCoordinate(coordinate) : QPointF();
}

QGeoCoordinate QIVProjection::coordinateForPoints(const QPointF& point) const {
    return m_map ? m_map->coordinateForPoints(point) : QGeoCoordinate();
}

bool QIVProjection::operator==(const QIVProjection& other) const { return m_map == other.m_map; }
