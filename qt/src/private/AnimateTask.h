#ifndef TOLKMAPS_QT_ANIMATETASK_H
#define TOLKMAPS_QT_ANIMATETASK_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Drives one timed animation: a precise timer calls the step with the
// progress (0 .. 1, from a monotonic clock) once per display refresh until
// the time is up, and then reports that it ended. A task
// of no duration ends at once. The owner applies the exact target when the
// task reports a finish. GUI thread.
class AnimateTask : public QObject {
    Q_OBJECT

public:
    // Steps so far while running; then one of these.
    static constexpr int kFinished = -1;
    static constexpr int kCancelled = -2;
    // The step interval: one refresh of a 60 Hz display.
    static constexpr int kStepMs = 16;

    // `step` gets the progress; `ended` runs once, when the time is up or on a cancel.
    AnimateTask(double seconds, std::function<void(double rate)> step,
                std::function<void(bool cancelled)> ended, QObject* parent = nullptr);

    void start();
    // Stops without a last step; the camera stays where the previous put it.
    void cancel();
    int count() const { return m_count; }
    bool isRunning() const { return m_count >= 0 && m_started; }

private:
    void stepFunc();
    void end(int count);

    double m_seconds;
    std::function<void(double)> m_step;
    std::function<void(bool)> m_ended;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_count = 0;
    bool m_started = false;
    // A step is running; the timer does not re-enter it.
    bool m_working = false;
};

#endif
