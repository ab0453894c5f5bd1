#ifndef TOLKMAPS_QT_QIVPOLYLINEPRIVATE_H
#define TOLKMAPS_QT_QIVPOLYLINEPRIVATE_H

#include <QColor>

#include "QIVPolyline.h"

// The state of a QIVPolyline: its path and stroke.
class QIVPolylinePrivate {
public:
    QIVPath m_path;
    double m_strokeWidth = QIVPolyline::kDefaultStrokeWidth;
    QColor m_strokeColor = QColor::fromRgbF(1.0f, 1.0f, 0.5f, 1.0f);
};

#endif
