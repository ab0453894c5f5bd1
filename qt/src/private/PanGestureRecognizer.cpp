/*
 * Follows a single finger, storing timestamped positions in a short window so that a velocity can
 * be taken at lift. Translation is the current position minus the last taken one; any frame with
 * more than one finger ends the pan with zero velocity.
 */
#include "PanGestureRecognizer.h"

#include "GestureArena.h"

void PanGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    if (frame.count() > 1) {
        stopWithoutFling();
        return;
    }
    // Taken equals position, so the translation starts at zero.
    m_position = m_taken = frame.first().position;
    sample(frame.timeMs, m_position);
}

void PanGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    if (frame.count() > 1) {
        stopWithoutFling();
        return;
    }
    const TouchPoint& touch = frame.first();
    m_position = touch.position;
    sample(frame.timeMs, m_position);
    // Until begun, a move must pass the tap slop; after that every move changes the pan.
    if (state() != State::Possible || touch.travel() > GestureArena::kTapSlop) beginOrChange();
}

void PanGestureRecognizer::touchesEnded(const TouchFrame& frame) {
    m_velocity = liftVelocity(frame.timeMs);
    endOrFail();
}

void PanGestureRecognizer::stopWithoutFling() {
    m_velocity = QPointF();
    endOrFail();
}

void PanGestureRecognizer::sample(qint64 milliseconds, const QPointF& position) {
    m_samples.append({milliseconds, position});
    // At least two samples stay, so even a slow last move gives a velocity.
    while (m_samples.size() > 2 && milliseconds - m_samples.first().first > kVelocityWindowMs) {
        m_samples.removeFirst();
    }
}

QPointF PanGestureRecognizer::liftVelocity(qint64 milliseconds) const {
    // A finger that rested before lifting does not fling; one that moved
    // flings with its speed over its last moments of moving, or over its
    // last move when the moves came further apart than that.
    if (m_samples.size() < 2 || milliseconds - m_samples.last().first > kRestMs) return QPointF();
    int first = int(m_samples.size()) - 2;
    // Samples at 40, 80, 120 ms with x 10, 20, 30: first reaches 40 ms, so the velocity is 20 /
    // 0.08 = 250 points per second.
    while (first > 0 && m_samples.last().first - m_samples[first - 1].first <= kVelocityWindowMs) {
        --first;
    }
    const double seconds = (m_samples.last().first - m_samples[first].first) / 1000.0;
    // Samples with equal times give no velocity.
    if (seconds <= 0.0) return QPointF();
    return (m_samples.last().second - m_samples[first].second) / seconds;
}

void PanGestureRecognizer::clearValues() {
    m_position = m_taken = m_velocity = QPointF();
    m_samples.clear();
}
