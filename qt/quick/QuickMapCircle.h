/*
 * Declares the MapCircle QML type. Each property maps one-to-one onto the circle held by the
 * overlay base, and each has a notify signal relayed from that circle.
 */
#ifndef TOLKMAPS_QUICK_QUICKMAPCIRCLE_H
#define TOLKMAPS_QUICK_QUICKMAPCIRCLE_H

#include <QColor>
#include <QGeoCoordinate>

#include "QuickMapOverlay.h"

// Declared only, so that users of this header need not include the circle's header.
class QIVCircle;

/// `MapCircle`: a circle of `radius` metres around `center` on its MapView,
/// filled and outlined. GUI thread.
class QuickMapCircle : public QuickMapOverlay {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapCircle)
    Q_PROPERTY(QGeoCoordinate center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    // Creates its own circle; the base class owns it from then on.
    explicit QuickMapCircle(QQuickItem* parent = nullptr);

    QGeoCoordinate center() const;
    void setCenter(const QGeoCoordinate& center);
    // The radius is in metres, as the circle stores it.
    double radius() const;
    void setRadius(double radius);
    QColor fillColor() const;
    void setFillColor(const QColor& color);
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    double strokeWidth() const;
    void setStrokeWidth(double width);

signals:
    // Emitted when the circle's position changes, whoever changed it.
    void centerChanged();
    void radiusChanged();
    void fillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    // Casts the base's overlay back to the circle type it was created as.
    QIVCircle* circle() const;
};

#endif
