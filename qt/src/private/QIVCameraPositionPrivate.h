#ifndef TOLKMAPS_QT_QIVCAMERAPOSITIONPRIVATE_H
#define TOLKMAPS_QT_QIVCAMERAPOSITIONPRIVATE_H

#include <QGeoCoordinate>
#include <QSharedData>

// The values of a QIVCameraPosition, shared between copies until one changes.
class QIVCameraPositionPrivate : public QSharedData {
public:
    QGeoCoordinate m_target{0.0, 0.0};
    float m_zoom = 0.0f;
    double m_bearing = 0.0;
    double m_viewingAngle = 0.0;
};

#endif
