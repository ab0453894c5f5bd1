#ifndef TOLKMAPS_QT_ZOOMSTEPPER_H
#define TOLKMAPS_QT_ZOOMSTEPPER_H

#include <QObject>
#include <QPointF>
#include <functional>

// Zooms towards a level in fixed steps, one step per drawn frame, so that
// every step reaches the screen. The owner calls frameDrawn after each
// frame; the stepper calls `step` with the next zoom until it arrives.
class ZoomStepper : public QObject {
    Q_OBJECT

public:
    // `step` places the camera at the zoom about the anchor (pixels).
    explicit ZoomStepper(std::function<void(double zoom, const QPointF& anchor)> step,
                         QObject* parent = nullptr);

    // Starts from `from` towards `to` by `increment` (its sign is taken
    // from the direction); the first step is taken at once.
    void start(double from, double to, double increment, const QPointF& anchor);
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }
    void frameDrawn();

private:
    void takeStep();

    std::function<void(double, const QPointF&)> m_step;
    // Closer than this to the target is there.
    static constexpr double kArrived = 1e-6;

    double m_from = 0.0;
    int m_steps = 0;
    double m_zoom = 0.0;
    double m_target = 0.0;
    double m_increment = 0.0;
    QPointF m_anchor;
    bool m_running = false;
};

#endif
