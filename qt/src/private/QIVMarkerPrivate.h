#ifndef TOLKMAPS_QT_QIVMARKERPRIVATE_H
#define TOLKMAPS_QT_QIVMARKERPRIVATE_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "InfoWindowView.h"
#include "MarkerPinView.h"

// The state of a QIVMarker: its values, and the pin and info window that
// show it while it is on a map.
class QIVMarkerPrivate {
public:
    QGeoCoordinate m_position;
    QString m_snippet;
    QImage m_icon;
    QPointF m_groundAnchor{0.5, 1.0};
    QPointF m_infoWindowAnchor{0.5, 0.0};
    double m_rotation = 0.0;
    float m_opacity = 1.0f;
    QVariant m_userData;
    bool m_selecting = false;
    QPointer<QWidget> m_customInfoWindow;
    QPointer<MarkerPinView> m_pin;
    QPointer<InfoWindowView> m_balloon;
};

#endif
