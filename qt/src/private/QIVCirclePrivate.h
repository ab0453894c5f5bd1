#ifndef TOLKMAPS_QT_QIVCIRCLEPRIVATE_H
#define TOLKMAPS_QT_QIVCIRCLEPRIVATE_H

#include <QColor>
#include <QGeoCoordinate>

#include "QIVCircle.h"

// The state of a QIVCircle: its centre, radius, stroke and fill.
class QIVCirclePrivate {
public:
    QGeoCoordinate m_position;
    double m_radius = 0.0;
    double m_strokeWidth = 0.0;
    QColor m_strokeColor = QColor::fromRgbF(0.1f, 1.0f, 0.1f, 1.0f);
    QColor m_fillColor = QColor::fromRgbF(0.1f, 0.1f, 0.8f, 0.8f);
};

#endif
