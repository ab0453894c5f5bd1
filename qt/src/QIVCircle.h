#ifndef TOLKMAPS_QT_QIVCIRCLE_H
#define TOLKMAPS_QT_QIVCIRCLE_H

#include <QColor>
#include <QGeoCoordinate>
#include <memory>

#include "QIVOverlay.h"

class QIVCirclePrivate;

/// A circle on the ground around a position, drawn by the map.
class TOLKMAPS_QT_EXPORT QIVCircle : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QGeoCoordinate position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)

public:
    /// Null when the radius (metres) is not positive or the position is not
    /// valid or is (0, 0); stroke width 0, stroke (0.1, 1, 0.1, 1), fill
    /// (0.1, 0.1, 0.8, 0.8). The caller owns it.
    static QIVCircle* circleWithPosition(const QGeoCoordinate& position, double radius,
                                         QObject* parent = nullptr);
    /// A circle at (0, 0) with radius 0 and the colours of circleWithPosition;
    /// the map draws it once it has a position other than (0, 0).
    explicit QIVCircle(QObject* parent = nullptr);
    ~QIVCircle() override;

    ///@{
    /// The centre (WGS 84 degrees).
    QGeoCoordinate position() const;
    void setPosition(const QGeoCoordinate& position);
    ///@}
    ///@{
    /// Metres on the ground.
    double radius() const;
    void setRadius(double radius);
    ///@}
    ///@{
    /// The outline's width in view points; 0 draws no outline.
    double strokeWidth() const;
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The outline's colour.
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    ///@}
    ///@{
    /// The colour inside the outline.
    QColor fillColor() const;
    void setFillColor(const QColor& color);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void positionChanged(const QGeoCoordinate& position);
    void radiusChanged(double radius);
    void strokeWidthChanged(double width);
    void strokeColorChanged(const QColor& color);
    void fillColorChanged(const QColor& color);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    void updateStroke();

    std::unique_ptr<QIVCirclePrivate> d;
};

#endif
