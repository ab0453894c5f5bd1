#ifndef TOLKMAPS_QT_TAPPABLECONTROL_H
#define TOLKMAPS_QT_TAPPABLECONTROL_H

#include <QWidget>

// A control on the map that a finger or the mouse taps: it takes the
// touches that start on it (the map never sees them), shows itself pressed
// while the finger is on it, and reports a tap when the finger lifts there.
class TappableControl : public QWidget {
    Q_OBJECT

public:
    explicit TappableControl(QWidget* parent);

    bool isPressed() const { return m_pressed; }

signals:
    void tapped();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press();
    void moveTo(const QPointF& position);
    void lift();

    bool m_pressed = false;
    bool m_touching = false;
};

#endif
