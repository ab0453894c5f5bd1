#ifndef TOLKMAPS_QT_QIVPOLYGONPRIVATE_H
#define TOLKMAPS_QT_QIVPOLYGONPRIVATE_H

#include <QColor>
#include <QList>

#include "QIVPolygon.h"

// The state of a QIVPolygon: its rings, stroke and fill.
class QIVPolygonPrivate {
public:
    QIVPath m_path;
    QList<QIVPath> m_holes;
    double m_strokeWidth = QIVPolygon::kDefaultStrokeWidth;
    QColor m_strokeColor = Qt::black;
    QColor m_fillColor = Qt::white;
};

#endif
