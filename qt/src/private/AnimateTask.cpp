/*
 * Runs one timed animation on a QTimer. start() arms the clock and the timer, and each timeout
 * turns the elapsed time into progress for the step callback. end() stops the timer, stores a
 * negative count so isRunning() turns false, and calls the ended callback.
 */
#include "AnimateTask.h"

#include <utility>

AnimateTask::AnimateTask(double seconds, std::function<void(double rate)> step,
                         std::function<void(bool cancelled)> ended, QObject* parent)
    : QObject(parent), m_seconds(seconds), m_step(std::move(step)), m_ended(std::move(ended)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &AnimateTask::stepFunc);
}

void AnimateTask::start() {
    m_started = true;
    m_clock.start();
    // A duration of 0 (or less) has no steps to divide: straight to the end.
    if (!(m_seconds > 0.0)) {
        end(kFinished);
        return;
    }
    m_timer.start();
}

void AnimateTask::cancel() {
    if (!isRunning()) return;
    end(kCancelled);
}

void AnimateTask::stepFunc() {
    if (m_working || !isRunning()) return;
    m_working = true;
    ++m_count;
    // Elapsed time sets the progress, not the number of steps: with 0.5 s in all and 0.2 s gone,
    // remaining is 0.3 and the step gets 0.4.
    const double remaining = m_seconds - m_clock.nsecsElapsed() / 1e9;
    if (remaining <= 0.0) {
        m_working = false;
        end(kFinished);
        return;
    }
    m_step(1.0 - remaining / m_seconds);
    m_working = false;
}

void AnimateTask::end(int count) {
    m_timer.stop();
    m_count = count;
    m_ended(count == kCancelled);
}
