#ifndef TOLKMAPS_QT_QIVUISETTINGS_H
#define TOLKMAPS_QT_QIVUISETTINGS_H

#include <QImage>
#include <QObject>
#include <QPointF>
#include <memory>

#include "TolkMapsQtExport.h"

class QIVUISettingsPrivate;

/// What the user may do with a map view and which controls it shows. A map
/// view owns one (QIVMapView::settings) and follows every change at once.
/// Every setter notifies, also when the value stays the same. Corners: 0 top
/// left, 1 top right, 2 bottom right, 3 bottom left; a pad (points) applies
/// only when both its components are above 0, else the control keeps its
/// own distances. GUI thread.
class TOLKMAPS_QT_EXPORT QIVUISettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scrollGestures READ scrollGestures WRITE setScrollGestures NOTIFY
                   scrollGesturesChanged)
    Q_PROPERTY(bool zoomGestures READ zoomGestures WRITE setZoomGestures NOTIFY zoomGesturesChanged)
    Q_PROPERTY(bool tiltGestures READ tiltGestures WRITE setTiltGestures NOTIFY tiltGesturesChanged)
    Q_PROPERTY(bool rotateGestures READ rotateGestures WRITE setRotateGestures NOTIFY
                   rotateGesturesChanged)
    Q_PROPERTY(
        bool compassButton READ compassButton WRITE setCompassButton NOTIFY compassButtonChanged)
    Q_PROPERTY(QPointF CompassButtonPad READ CompassButtonPad WRITE setCompassButtonPad NOTIFY
                   CompassButtonPadChanged)
    Q_PROPERTY(qint64 CompassButtonCorner READ CompassButtonCorner WRITE setCompassButtonCorner
                   NOTIFY CompassButtonCornerChanged)
    Q_PROPERTY(bool scaleBar READ scaleBar WRITE setScaleBar NOTIFY scaleBarChanged)
    Q_PROPERTY(QPointF scaleBarPad READ scaleBarPad WRITE setScaleBarPad NOTIFY scaleBarPadChanged)
    Q_PROPERTY(qint64 scaleBarCorner READ scaleBarCorner WRITE setScaleBarCorner NOTIFY
                   scaleBarCornerChanged)
    Q_PROPERTY(bool myLocationButton READ myLocationButton WRITE setMyLocationButton NOTIFY
                   myLocationButtonChanged)
    Q_PROPERTY(QPointF MyLocationButtonPad READ MyLocationButtonPad WRITE setMyLocationButtonPad
                   NOTIFY MyLocationButtonPadChanged)
    Q_PROPERTY(qint64 MyLocationButtonCorner READ MyLocationButtonCorner WRITE
                   setMyLocationButtonCorner NOTIFY MyLocationButtonCornerChanged)
    Q_PROPERTY(qint64 buttonType READ buttonType WRITE setButtonType NOTIFY buttonTypeChanged)
    Q_PROPERTY(QImage myLocationMarker READ myLocationMarker WRITE setMyLocationMarker NOTIFY
                   myLocationMarkerChanged)
    Q_PROPERTY(
        bool indoorEnabled READ indoorEnabled WRITE setIndoorEnabled NOTIFY indoorEnabledChanged)
    Q_PROPERTY(bool indoorPicker READ indoorPicker WRITE setIndoorPicker NOTIFY indoorPickerChanged)
    Q_PROPERTY(QPointF indoorPickerPad READ indoorPickerPad WRITE setIndoorPickerPad NOTIFY
                   indoorPickerPadChanged)
    Q_PROPERTY(qint64 indoorPickerCorner READ indoorPickerCorner WRITE setIndoorPickerCorner NOTIFY
                   indoorPickerCornerChanged)
    Q_PROPERTY(bool cacheEnabled READ cacheEnabled WRITE setCacheEnabled NOTIFY cacheEnabledChanged)
    Q_PROPERTY(quint64 cacheSize READ cacheSize WRITE setCacheSize NOTIFY cacheSizeChanged)

public:
    /// Every gesture and control on, at the default places. A map view makes
    /// its own (QIVMapView::settings()).
    explicit QIVUISettings(QObject* parent = nullptr);
    /// Drops the settings' values.
    ~QIVUISettings() override;

    /// The four gesture switches at once.
    void setAllGesturesEnabled(bool enabled);
    ///@{
    /// cacheEnabled and cacheSize, spelled as the interface spells them.
    void setCahceEnabled(bool enabled) { setCacheEnabled(enabled); }
    void setCahceSize(quint64 size) { setCacheSize(size); }
    ///@}

    ///@{
    /// The pan gesture. Default: on.
    bool scrollGestures() const;
    void setScrollGestures(bool value);
    ///@}
    ///@{
    /// The zoom gestures (a pinch still turns the map). Default: on.
    bool zoomGestures() const;
    void setZoomGestures(bool value);
    ///@}
    ///@{
    /// The two-finger tilt. Default: on.
    bool tiltGestures() const;
    void setTiltGestures(bool value);
    ///@}
    ///@{
    /// Turning the map with a pinch (a pinch still zooms). Default: on.
    bool rotateGestures() const;
    void setRotateGestures(bool value);
    ///@}
    ///@{
    /// The compass is shown. Default: on.
    bool compassButton() const;
    void setCompassButton(bool value);
    ///@}
    ///@{
    /// The compass's distance from its corner, in points, x across and y
    /// along the side. Default (10, 10).
    QPointF CompassButtonPad() const;
    void setCompassButtonPad(const QPointF& value);
    ///@}
    ///@{
    /// The compass's corner: 0 top left, 1 top right, 2 bottom right, 3 bottom left. Default: 1.
    qint64 CompassButtonCorner() const;
    void setCompassButtonCorner(qint64 value);
    ///@}
    ///@{
    /// The scale bar is shown. Default: on.
    bool scaleBar() const;
    void setScaleBar(bool value);
    ///@}
    ///@{
    /// The scale bar's distance from its corner, in points. Default (0, 0).
    QPointF scaleBarPad() const;
    void setScaleBarPad(const QPointF& value);
    ///@}
    ///@{
    /// The scale bar's corner, numbered as the compass's. Default: 3.
    qint64 scaleBarCorner() const;
    void setScaleBarCorner(qint64 value);
    ///@}
    ///@{
    /// The my-location button, the position dot and its circle are shown. Default: on.
    bool myLocationButton() const;
    void setMyLocationButton(bool value);
    ///@}
    ///@{
    /// The button's distance from its corner, in points. Default (30, 50).
    QPointF MyLocationButtonPad() const;
    void setMyLocationButtonPad(const QPointF& value);
    ///@}
    ///@{
    /// The button's corner, numbered as the compass's. Default: 3.
    qint64 MyLocationButtonCorner() const;
    void setMyLocationButtonCorner(qint64 value);
    ///@}
    ///@{
    /// The image set of the controls and of the position dot: 0, 1, else 2. Default: 0.
    qint64 buttonType() const;
    void setButtonType(qint64 value);
    ///@}
    ///@{
    /// The application's own position dot; null draws the set's.
    QImage myLocationMarker() const;
    void setMyLocationMarker(const QImage& value);
    ///@}
    ///@{
    /// Stored only.
    bool indoorEnabled() const;
    void setIndoorEnabled(bool value);
    ///@}
    ///@{
    /// Stored only.
    bool indoorPicker() const;
    void setIndoorPicker(bool value);
    ///@}
    ///@{
    /// Stored only.
    QPointF indoorPickerPad() const;
    void setIndoorPickerPad(const QPointF& value);
    ///@}
    ///@{
    /// Stored only.
    qint64 indoorPickerCorner() const;
    void setIndoorPickerCorner(qint64 value);
    ///@}
    ///@{
    /// Stored only.
    bool cacheEnabled() const;
    void setCacheEnabled(bool value);
    ///@}
    ///@{
    /// Stored only.
    quint64 cacheSize() const;
    void setCacheSize(quint64 value);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void scrollGesturesChanged(bool value);
    void zoomGesturesChanged(bool value);
    void tiltGesturesChanged(bool value);
    void rotateGesturesChanged(bool value);
    void compassButtonChanged(bool value);
    void CompassButtonPadChanged(const QPointF& value);
    void CompassButtonCornerChanged(qint64 value);
    void scaleBarChanged(bool value);
    void scaleBarPadChanged(const QPointF& value);
    void scaleBarCornerChanged(qint64 value);
    void myLocationButtonChanged(bool value);
    void MyLocationButtonPadChanged(const QPointF& value);
    void MyLocationButtonCornerChanged(qint64 value);
    void buttonTypeChanged(qint64 value);
    void myLocationMarkerChanged(const QImage& value);
    void indoorEnabledChanged(bool value);
    void indoorPickerChanged(bool value);
    void indoorPickerPadChanged(const QPointF& value);
    void indoorPickerCornerChanged(qint64 value);
    void cacheEnabledChanged(bool value);
    void cacheSizeChanged(quint64 value);
    ///@}

private:
    std::unique_ptr<QIVUISettingsPrivate> d;
};

#endif
