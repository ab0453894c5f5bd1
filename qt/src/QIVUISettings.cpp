#include "QIVUISettings.h"

QIVUISettings::QIVUISettings(QObject* parent) : QObject(parent) {}

void QIVUISettings::setAllGesturesEnabled(bool enabled) {
    setScrollGestures(enabled);
    setZoomGestures(enabled);
    setTiltGestures(enabled);
    setRotateGestures(enabled);
}

void QIVUISettings::setScrollGestures(bool value) {
    m_scrollGestures = value;
    emit scrollGesturesChanged(m_scrollGestures);
}

void QIVUISettings::setZoomGestures(bool value) {
    m_zoomGestures = value;
    emit zoomGesturesChanged(m_zoomGestures);
}

void QIVUISettings::setTiltGestures(bool value) {
    m_tiltGestures = value;
    emit tiltGesturesChanged(m_tiltGestures);
}

void QIVUISettings::setRotateGestures(bool value) {
    m_rotateGestures = value;
    emit rotateGesturesChanged(m_rotateGestures);
}

void QIVUISettings::setCompassButton(bool value) {
    m_compassButton = value;
    emit compassButtonChanged(m_compassButton);
}

void QIVUISettings::setCompassButtonPad(const QPointF& value) {
    m_CompassButtonPad = value;
    emit CompassButtonPadChanged(m_CompassButtonPad);
}

void QIVUISettings::setCompassButtonCorner(qint64 value) {
    m_CompassButtonCorner = value;
    emit CompassButtonCornerChanged(m_CompassButtonCorner);
}

void QIVUISettings::setScaleBar(bool value) {
    m_scaleBar = value;
    emit scaleBarChanged(m_scaleBar);
}

void QIVUISettings::setScaleBarPad(const QPointF& value) {
    m_scaleBarPad = value;
    emit scaleBarPadChanged(m_scaleBarPad);
}

void QIVUISettings::setScaleBarCorner(qint64 value) {
    m_scaleBarCorner = value;
    emit scaleBarCornerChanged(m_scaleBarCorner);
}

void QIVUISettings::setMyLocationButton(bool value) {
    m_myLocationButton = value;
    emit myLocationButtonChanged(m_myLocationButton);
}

void QIVUISettings::setMyLocationButtonPad(const QPointF& value) {
    m_MyLocationButtonPad = value;
    emit MyLocationButtonPadChanged(m_MyLocationButtonPad);
}

void QIVUISettings::setMyLocationButtonCorner(qint64 value) {
    m_MyLocationButtonCorner = value;
    emit MyLocationButtonCornerChanged(m_MyLocationButtonCorner);
}

void QIVUISettings::setButtonType(qint64 value) {
    m_buttonType = value;
    emit buttonTypeChanged(m_buttonType);
}

void QIVUISettings::setMyLocationMarker(const QImage& value) {
    m_myLocationMarker = value;
    emit myLocationMarkerChanged(m_myLocationMarker);
}

void QIVUISettings::setIndoorEnabled(bool value) {
    m_indoorEnabled = value;
    emit indoorEnabledChanged(m_indoorEnabled);
}

void QIVUISettings::setIndoorPicker(bool value) {
    m_indoorPicker = value;
    emit indoorPickerChanged(m_indoorPicker);
}

void QIVUISettings::setIndoorPickerPad(const QPointF& value) {
    m_indoorPickerPad = value;
    emit indoorPickerPadChanged(m_indoorPickerPad);
}

void QIVUISettings::setIndoorPickerCorner(qint64 value) {
    m_indoorPickerCorner = value;
    emit indoorPickerCornerChanged(m_indoorPickerCorner);
}

void QIVUISettings::setCacheEnabled(bool value) {
    m_cacheEnabled = value;
    emit cacheEnabledChanged(m_cacheEnabled);
}

void QIVUISettings::setCacheSize(quint64 value) {
    m_cacheSize = value;
    emit cacheSizeChanged(m_cacheSize);
}
