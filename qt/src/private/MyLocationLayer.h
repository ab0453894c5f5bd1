#ifndef TOLKMAPS_QT_MYLOCATIONLAYER_H
#define TOLKMAPS_QT_MYLOCATIONLAYER_H

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

// Draws the device's position over the map: the accuracy circle, the dot
// and, with a known direction, a wedge pointing along it. Positions in the
// view's points; input passes through to the map.
class MyLocationLayer : public QWidget {
    Q_OBJECT

public:
    // The circle's fill, and its rim.
    static inline const QColor kAccuracyColour{207, 223, 255, 70};
    static inline const QColor kAccuracyRim{120, 160, 230, 140};

    explicit MyLocationLayer(QWidget* parent);

    void setDot(const QImage& dot);
    // Where the position is, the circle's radius (0 hides it) and the
    // direction (degrees clockwise from up on the screen), if any.
    void place(const QPointF& position, double radius, std::optional<double> direction);
    void hideDot();

    bool isDotShown() const { return m_shown; }
    QPointF position() const { return m_position; }
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawDirection(QPainter& painter) const;

    QImage m_dot;
    QPointF m_position;
    double m_radius = 0.0;
    std::optional<double> m_direction;
    bool m_shown = false;
};

#endif
