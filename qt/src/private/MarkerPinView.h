#ifndef TOLKMAPS_QT_MARKERPINVIEW_H
#define TOLKMAPS_QT_MARKERPINVIEW_H

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

// A marker's pin: the image turned about its ground anchor, which stands at
// the widget's centre. Only presses on the image itself are taken; the
// rest of the widget lets them through to the map.
class MarkerPinView : public QWidget {
    Q_OBJECT

public:
    explicit MarkerPinView(QWidget* map);

    // The image's size in points follows its device pixel ratio.
    void setImage(const QImage& image);
    void setGroundAnchor(const QPointF& anchor);
    void setRotation(double degrees);
    void setOpacity(float opacity);
    // Puts the ground anchor at `point` (map view points).
    void placeAt(const QPointF& point);
    // The image's size in points.
    QSizeF imageSize() const;

signals:
    // A press and lift (mouse or finger) on the image within the tap time.
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The image rectangle relative to the ground anchor, before turning.
    QRectF imageRect() const;
    bool hitsImage(const QPointF& widgetPoint) const;
    void updateSize();
    // Drops the turned image; the next paint makes it again.
    void changed();

    QImage m_image;
    QPointF m_groundAnchor{0.5, 1.0};
    double m_rotation = 0.0;
    float m_opacity = 1.0f;
    QPixmap m_turned;
};

#endif
