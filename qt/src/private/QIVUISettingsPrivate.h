/*
 * Holds a map's UI settings as plain fields with their starting values: gesture switches, each
 * on-map control's visibility, padding and corner, the location button's type and marker image,
 * the indoor options and the cache.
 */
#ifndef TOLKMAPS_QT_QIVUISETTINGSPRIVATE_H
#define TOLKMAPS_QT_QIVUISETTINGSPRIVATE_H

#include <QImage>
#include <QPointF>

// The values of a QIVUISettings, at their defaults.
class QIVUISettingsPrivate {
public:
    bool m_scrollGestures = true;
    bool m_zoomGestures = true;
    bool m_tiltGestures = true;
    bool m_rotateGestures = true;
    bool m_compassButton = true;
    // Each control keeps a padding and a corner code as a pair; the compass starts at a different
    // corner code from the scale bar, location button and indoor picker, which share one.
    QPointF m_CompassButtonPad = QPointF(10, 10);
    qint64 m_CompassButtonCorner = 1;
    bool m_scaleBar = true;
    QPointF m_scaleBarPad = QPointF(0, 0);
    qint64 m_scaleBarCorner = 3;
    bool m_myLocationButton = true;
    QPointF m_MyLocationButtonPad = QPointF(30, 50);
    qint64 m_MyLocationButtonCorner = 3;
    qint64 m_buttonType = 0;
    QImage m_myLocationMarker = QImage();
    bool m_indoorEnabled = true;
    bool m_indoorPicker = true;
    QPointF m_indoorPickerPad = QPointF(30, 50);
    qint64 m_indoorPickerCorner = 3;
    // The cache starts off, with a size of zero.
    bool m_cacheEnabled = false;
    quint64 m_cacheSize = 0;
};

#endif
