#ifndef TOLKMAPS_QT_DESKTOPGESTURES_H
#define TOLKMAPS_QT_DESKTOPGESTURES_H

#include <QPointF>

class QIVMapViewPrivate;
class QMouseEvent;
class QNativeGestureEvent;
class QWidget;

// What desktop users expect of a map beyond touches: a trackpad's pinch
// and turn, and a drag with Ctrl held (or with the right button) that turns
// the map sideways and tilts it up and down. GUI thread.
class DesktopGestures {
public:
    // Degrees of bearing and of tilt per point dragged.
    static constexpr double kTurnPerPoint = 0.3;
    static constexpr double kTiltPerPoint = 0.2;

    DesktopGestures(QWidget* view, QIVMapViewPrivate* map);

    // Each answers whether it took the event.
    bool mousePress(QMouseEvent* event);
    bool mouseMove(QMouseEvent* event);
    bool mouseRelease(QMouseEvent* event);
    bool nativeGesture(QNativeGestureEvent* event);

private:
    QWidget* m_view;
    QIVMapViewPrivate* m_map;
    bool m_turning = false;
    QPointF m_last;
};

#endif
