#ifndef TOLKMAPS_QT_QIVPATHPRIVATE_H
#define TOLKMAPS_QT_QIVPATHPRIVATE_H

#include <QGeoCoordinate>
#include <QList>
#include <QSharedData>

// The coordinates of a QIVPath, shared between copies until one changes.
class QIVPathPrivate : public QSharedData {
public:
    QList<QGeoCoordinate> m_coordinates;
};

#endif
