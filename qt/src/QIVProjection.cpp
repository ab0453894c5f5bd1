#include "QIVProjection.h"

#include "QIVMapView.h"

QIVProjection::QIVProjection(QIVMapView* map) : m_map(map) {}

QPointF QIVProjection::pointForCoordinate(const QGeoCoordinate& coordinate) const {
    return m_map ? m_map->pointForCoordinate(coordinate) : QPointF();
}

QGeoCoordinate QIVProjection::coordinateForPoints(const QPointF& point) const {
    return m_map ? m_map->coordinateForPoints(point) : QGeoCoordinate();
}
