/*
 * Stores a map view's gesture switches, control placement, marker image and a few further values
 * in the private data, with one plain getter and setter per property. Every setter writes its
 * value and emits the matching signal unconditionally, with no range check and no comparison with
 * the old value, so listeners also see repeated values. setAllGesturesEnabled only chains four of
 * these setters.
 */
#include "QIVUISettings.h"

#include "QIVUISettingsPrivate.h"

QIVUISettings::QIVUISettings(QObject* parent) : QObject(parent), d(std::make_unique<QIVUISettingsPrivate>()) {}

QIVUISettings::~QIVUISettings() = default;

// Emits scrollGesturesChanged, zoomGesturesChanged, tiltGesturesChanged and rotateGesturesChanged
// in that order, one per setter, even for switches already at the value.
void QIVUISettings::setAllGesturesEnabled(bool enabled) {
    setScrollGestures(enabled);
    setZoomGestures(enabled);
    setTiltGestures(enabled);
    setRotateGestures(enabled);
}

bool QIVUISettings::scrollGestures() const { return d->m_scrollGestures; }

void QIVUISettings::setScrollGestures(bool value) {
    // No comparison with the stored value: calling setScrollGestures(true) twice emits twice.
    d->m_scrollGestures = value;
    emit scrollGesturesChanged(d->m_scrollGestures);
}

bool QIVUISettings::zoomGestures() const { return d->m_zoomGestures; }

void QIVUISettings::setZoomGestures(bool value) {
    d->m_zoomGestures = value;
    emit zoomGesturesChanged(d->m_zoomGestures);
}

bool QIVUISettings::tiltGestures() const { return d->m_tiltGestures; }

void QIVUISettings::setTiltGestures(bool value) {
    d->m_tiltGestures = value;
    emit tiltGesturesChanged(d->m_tiltGestures);
}

bool QIVUISettings::rotateGestures() const { return d->m_rotateGestures; }

void QIVUISettings::setRotateGestures(bool value) {
    d->m_rotateGestures = value;
    emit rotateGesturesChanged(d->m_rotateGestures);
}

bool QIVUISettings::compassButton() const { return d->m_compassButton; }

void QIVUISettings::setCompassButton(bool value) {
    d->m_compassButton = value;
    emit compassButtonChanged(d->m_compassButton);
}

QPointF QIVUISettings::CompassButtonPad() const { return d->m_CompassButtonPad; }

// Any point is kept, including zero or negative components.
void QIVUISettings::setCompassButtonPad(const QPointF& value) {
    d->m_CompassButtonPad = value;
    emit CompassButtonPadChanged(d->m_CompassButtonPad);
}

qint64 QIVUISettings::CompassButtonCorner() const { return d->m_CompassButtonCorner; }

void QIVUISettings::setCompassButtonCorner(qint64 value) {
    // Stored as given with no range check, so 7 is kept and returned unchanged by
    // CompassButtonCorner.
    d->m_CompassButtonCorner = value;
    emit CompassButtonCornerChanged(d->m_CompassButtonCorner);
}

bool QIVUISettings::scaleBar() const { return d->m_scaleBar; }

void QIVUISettings::setScaleBar(bool value) {
    d->m_scaleBar = value;
    emit scaleBarChanged(d->m_scaleBar);
}

QPointF QIVUISettings::scaleBarPad() const { return d->m_scaleBarPad; }

// Stored without clamping; negative components are kept as they are.
void QIVUISettings::setScaleBarPad(const QPointF& value) {
    d->m_scaleBarPad = value;
    emit scaleBarPadChanged(d->m_scaleBarPad);
}

qint64 QIVUISettings::scaleBarCorner() const { return d->m_scaleBarCorner; }

// No check against the four corner numbers; any qint64 is stored.
void QIVUISettings::setScaleBarCorner(qint64 value) {
    d->m_scaleBarCorner = value;
    emit scaleBarCornerChanged(d->m_scaleBarCorner);
}

bool QIVUISettings::myLocationButton() const { return d->m_myLocationButton; }

void QIVUISettings::setMyLocationButton(bool value) {
    d->m_myLocationButton = value;
    emit myLocationButtonChanged(d->m_myLocationButton);
}

QPointF QIVUISettings::MyLocationButtonPad() const { return d->m_MyLocationButtonPad; }

void QIVUISettings::setMyLocationButtonPad(const QPointF& value) {
    d->m_MyLocationButtonPad = value;
    emit MyLocationButtonPadChanged(d->m_MyLocationButtonPad);
}

qint64 QIVUISettings::MyLocationButtonCorner() const { return d->m_MyLocationButtonCorner; }

// The same unchecked store as the other corner setters.
void QIVUISettings::setMyLocationButtonCorner(qint64 value) {
    d->m_MyLocationButtonCorner = value;
    emit MyLocationButtonCornerChanged(d->m_MyLocationButtonCorner);
}

qint64 QIVUISettings::buttonType() const { return d->m_buttonType; }

void QIVUISettings::setButtonType(qint64 value) {
    // Any number is kept, and the getter returns it exactly as set.
    d->m_buttonType = value;
    emit buttonTypeChanged(d->m_buttonType);
}

QImage QIVUISettings::myLocationMarker() const { return d->m_myLocationMarker; }

void QIVUISettings::setMyLocationMarker(const QImage& value) {
    // QImage is implicitly shared, so storing it shares the pixel data rather than copying it; a
    // null image is stored like any other.
    d->m_myLocationMarker = value;
    emit myLocationMarkerChanged(d->m_myLocationMarker);
}

bool QIVUISettings::indoorEnabled() const { return d->m_indoorEnabled; }

void QIVUISettings::setIndoorEnabled(bool value) {
    // Nothing in this class reads the value back apart from its getter.
    d->m_indoorEnabled = value;
    emit indoorEnabledChanged(d->m_indoorEnabled);
}

bool QIVUISettings::indoorPicker() const { return d->m_indoorPicker; }

void QIVUISettings::setIndoorPicker(bool value) {
    d->m_indoorPicker = value;
    emit indoorPickerChanged(d->m_indoorPicker);
}

QPointF QIVUISettings::indoorPickerPad() const { return d->m_indoorPickerPad; }

void QIVUISettings::setIndoorPickerPad(const QPointF& value) {
    d->m_indoorPickerPad = value;
    emit indoorPickerPadChanged(d->m_indoorPickerPad);
}

qint64 QIVUISettings::indoorPickerCorner() const { return d->m_indoorPickerCorner; }

// Unchecked, like the corner setters of the visible controls.
void QIVUISettings::setIndoorPickerCorner(qint64 value) {
    d->m_indoorPickerCorner = value;
    emit indoorPickerCornerChanged(d->m_indoorPickerCorner);
}

bool QIVUISettings::cacheEnabled() const { return d->m_cacheEnabled; }

void QIVUISettings::setCacheEnabled(bool value) {
    // setCahceEnabled in the header forwards here.
    d->m_cacheEnabled = value;
    emit cacheEnabledChanged(d->m_cacheEnabled);
}

quint64 QIVUISettings::cacheSize() const { return d->m_cacheSize; }

void QIVUISettings::setCacheSize(quint64 value) {
    // Any quint64 is kept, zero included; setCahceSize in the header forwards here.
    d->m_cacheSize = value;
    emit cacheSizeChanged(d->m_cacheSize);
}
