#ifndef TOLKMAPS_QT_QIVGROUNDOVERLAY_H
#define TOLKMAPS_QT_QIVGROUNDOVERLAY_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPointF>
#include <memory>

#include "QIVCoordinateBounds.h"
#include "QIVOverlay.h"

class QIVGroundOverlayPrivate;

/// An image laid on the ground, drawn by the map: stretched over a box, or
/// standing at a position with its natural size at a zoom level (and twice
/// that one level deeper), turned by a bearing about its anchor.
class TOLKMAPS_QT_EXPORT QIVGroundOverlay : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QImage icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QIVCoordinateBounds bounds READ bounds WRITE setBounds NOTIFY boundsChanged)
    Q_PROPERTY(QGeoCoordinate position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QPointF anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing NOTIFY bearingChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel CONSTANT)
    Q_PROPERTY(bool withPosition READ withPosition CONSTANT)
    Q_PROPERTY(QGeoCoordinate boundsCenter READ boundsCenter NOTIFY boundsChanged)

public:
    /// Null unless both are given and the box's corners are valid
    /// coordinates. The caller owns it.
    static QIVGroundOverlay* groundOverlayWithBounds(const QIVCoordinateBounds& bounds, const QImage& icon,
                                                     QObject* parent = nullptr);
    /// Null without an icon. The image's pixels are screen pixels at `zoomLevel`.
    static QIVGroundOverlay* groundOverlayWithPosition(const QGeoCoordinate& position, const QImage& icon,
                                                       double zoomLevel, QObject* parent = nullptr);
    /// An overlay without image, box or position; the map draws nothing of
    /// it until it has a 32-bit image and a box.
    explicit QIVGroundOverlay(QObject* parent = nullptr);
    ~QIVGroundOverlay() override;

    ///@{
    /// The image laid on the ground; only a 32-bit image is drawn.
    QImage icon() const;
    /// A null image is ignored. The map shows the new image at its next
    /// frame, also when the overlay was put on it before it had one.
    void setIcon(const QImage& icon);
    ///@}
    ///@{
    /// The box the image covers (WGS 84 degrees).
    QIVCoordinateBounds bounds() const;
    /// Invalid boxes are ignored. A position-based overlay keeps its position.
    void setBounds(const QIVCoordinateBounds& bounds);
    ///@}
    ///@{
    /// The coordinate the anchor stands on (WGS 84 degrees).
    QGeoCoordinate position() const;
    /// Invalid coordinates are ignored; a box-based overlay moves its box along.
    void setPosition(const QGeoCoordinate& position);
    ///@}
    ///@{
    /// The point of the image on the position: fractions, x from the left,
    /// y from the top, each limited to 0 .. 1. Default (0.5, 0.5).
    QPointF anchor() const;
    void setAnchor(const QPointF& anchor);
    ///@}
    ///@{
    /// Degrees clockwise about the anchor. Default: 0.
    double bearing() const;
    void setBearing(double bearing);
    ///@}
    /// The zoom level at which one image pixel covers one screen pixel (a
    /// position-based overlay); 0 for a box-based one.
    double zoomLevel() const;
    /// Made with a position (true) or with a box (false).
    bool withPosition() const;
    /// The mean of the box's corner latitudes and of its corner longitudes.
    QGeoCoordinate boundsCenter() const;

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value; a
    /// box moved by a new position emits boundsChanged too.
    void iconChanged(const QImage& icon);
    void boundsChanged(const QIVCoordinateBounds& bounds);
    void positionChanged(const QGeoCoordinate& position);
    void anchorChanged(const QPointF& anchor);
    void bearingChanged(double bearing);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    void storeBounds(const QIVCoordinateBounds& bounds);
    /// The box of a position-based overlay, in world units, so that it is
    /// exact at any zoom, tilt and bearing and sized at the overlay's own
    /// latitude.
    void calculateBounds(qiv::VeltarEngine& engine);
    /// The position of a box-based overlay from its box and anchor.
    void calculatePosition();

    std::unique_ptr<QIVGroundOverlayPrivate> d;
};

#endif
