#ifndef TOLKMAPS_QT_DESKTOPGESTURES_H
#define TOLKMAPS_QT_DESKTOPGESTURES_H

#include <QPointF>

#include "TolkMapsQtInternalExport.h"

class MapController;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

// What desktop users expect of a map beyond touches: the wheel, a trackpad's pinch
// and turn, and a drag with Ctrl held (or with the right button) that turns
// the map sideways and tilts it up and down. GUI thread.
class TOLKMAPS_QT_INTERNAL_EXPORT DesktopGestures {
public:
    // Degrees of bearing and of tilt per point dragged.
    static constexpr double kTurnPerPoint = 0.3;
    static constexpr double kTiltPerPoint = 0.2;
    // Zoom levels per wheel notch, and a notch's angle (eighths of a degree).
    static constexpr double kWheelZoomPerNotch = 0.5;
    static constexpr double kWheelNotch = 120.0;

    explicit DesktopGestures(MapController* map);

    // Each answers whether it took the event.
    bool mousePress(QMouseEvent* event);
    bool mouseMove(QMouseEvent* event);
    bool mouseRelease(QMouseEvent* event);
    bool nativeGesture(QNativeGestureEvent* event);
    // The wheel zooms about the cursor.
    bool wheel(QWheelEvent* event);

private:
    MapController* m_map;
    bool m_turning = false;
    QPointF m_last;
};

#endif
