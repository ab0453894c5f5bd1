#ifndef TOLKMAPS_QT_DECELERATIONBEHAVIOUR_H
#define TOLKMAPS_QT_DECELERATIONBEHAVIOUR_H

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <functional>

// Carries a pan on after the finger lifts: 60 times a second, whatever the
// display's rate, the velocity loses a quarter and the delegate gets the
// distance of that tick. The delegate stops it (cancelDeceleration) once a
// tick moves too little. GUI thread.
class DecelerationBehaviour : public QObject {
    Q_OBJECT

public:
    static constexpr int kTicksPerSecond = 60;
    // What a tick keeps of the velocity.
    static constexpr double kDamping = 0.75;

    // `addTranslation` gets the tick's distance and the velocity (pixels
    // and pixels per second).
    explicit DecelerationBehaviour(
        std::function<void(const QPointF& translation, const QPointF& velocity)> addTranslation,
        QObject* parent = nullptr);

    void decelerateWithVelocity(const QPointF& velocity);
    void cancelDeceleration();
    bool isDecelerating() const { return m_timer.isActive(); }

private:
    void tick();

    std::function<void(const QPointF&, const QPointF&)> m_addTranslation;
    QTimer m_timer;
    QPointF m_velocity;
};

#endif
