#ifndef TOLKMAPS_QT_QIVGROUNDOVERLAYPRIVATE_H
#define TOLKMAPS_QT_QIVGROUNDOVERLAYPRIVATE_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPointF>

#include "QIVGroundOverlay.h"

// The state of a QIVGroundOverlay: its image and where it lies.
class QIVGroundOverlayPrivate {
public:
    QImage m_icon;
    QIVCoordinateBounds m_bounds;
    QGeoCoordinate m_position;
    QPointF m_anchor{0.5, 0.5};
    double m_bearing = 0.0;
    double m_zoomLevel = 0.0;
    bool m_withPosition = false;
    QGeoCoordinate m_boundsCenter;
};

#endif
