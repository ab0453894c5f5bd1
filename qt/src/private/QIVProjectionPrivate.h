#ifndef TOLKMAPS_QT_QIVPROJECTIONPRIVATE_H
#define TOLKMAPS_QT_QIVPROJECTIONPRIVATE_H

#include <QPointer>
#include <QSharedData>

#include "QIVMapView.h"

// The map view a QIVProjection works through, shared between copies; null
// once the view is gone.
class QIVProjectionPrivate : public QSharedData {
public:
    QPointer<QIVMapView> m_map;
};

#endif
