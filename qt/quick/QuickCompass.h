#ifndef TOLKMAPS_QUICK_QUICKCOMPASS_H
#define TOLKMAPS_QUICK_QUICKCOMPASS_H

#include <QImage>
#include <QQuickPaintedItem>

// The kit's compass on a Qt Quick map: the widget's images, a needle
// pointing to north on the screen, half see-through while the map faces
// north and solid once it turns; a tap emits tapped(). GUI thread.
class QuickCompass : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit QuickCompass(QQuickItem* parent);

    // Loads the image set (1 .. 3) at the window's density.
    void loadImages(int set);
    // The map's bearing, degrees: the needle turns against it.
    void setBearing(double degrees);
    void paint(QPainter* painter) override;

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_background;
    QImage m_needle;
    double m_bearing = 0.0;
};

#endif
