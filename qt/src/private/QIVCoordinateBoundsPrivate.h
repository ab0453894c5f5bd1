#ifndef TOLKMAPS_QT_QIVCOORDINATEBOUNDSPRIVATE_H
#define TOLKMAPS_QT_QIVCOORDINATEBOUNDSPRIVATE_H

#include <QGeoCoordinate>
#include <QSharedData>

// The corners of a QIVCoordinateBounds, shared between copies until one
// changes.
class QIVCoordinateBoundsPrivate : public QSharedData {
public:
    QGeoCoordinate m_northEast;
    QGeoCoordinate m_southWest;
    bool m_valid = false;
};

#endif
