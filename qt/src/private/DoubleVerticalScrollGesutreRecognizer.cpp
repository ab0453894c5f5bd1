/*
 * Decides whether two fingers are tilting the map. Each move adds up, per finger, the path length,
 * the sideways and vertical travel and the turn about a centre; once the mean path reaches
 * kDecisionTravel and the fingers have been down together kSettleMs, the move is judged a tilt, a
 * pause within a tilt, or a failure. The tilt comes from the sum of the fingers' heights against a
 * base that consume moves up.
 */
#include "DoubleVerticalScrollGesutreRecognizer.h"

#include <QLineF>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;
}  // namespace

double DoubleVerticalScrollGesutreRecognizer::getTouchAngle(double x, double y) const {
    const double c = x - m_turnCentre.x();
    const double d = y - m_turnCentre.y();
    // Level with the centre the angle is a quarter or three quarters of a turn, and c / -d would
    // divide by zero.
    if (d == 0.0) return c > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    // With y down, -d makes up positive: c = 10, d = -10 gives atan(1) = pi/4.
    const double a = std::atan(c / -d);
    if (c >= 0.0 && d < 0.0) return a;
    // Up and to the left the atan is negative, so a full turn is added.
    if (c < 0.0 && d < 0.0) return a + 2.0 * kPi;
    return a + kPi;
}

double DoubleVerticalScrollGesutreRecognizer::tiltAngle() const {
    // e.g. heights summing 600 at the base and 560 now give 40 * 0.1 = 4 degrees.
    return (m_baseHeight - m_height) * kTiltPerPoint;
}

void DoubleVerticalScrollGesutreRecognizer::touchesBegan(const TouchFrame& frame) {
    clearValues();
    if (frame.count() > 2 || frame.first().tapCount > 1) {
        endOrFail();
    } else if (frame.count() == 2) {
        // Both fingers moving up one point lowers the sum by two.
        m_height = m_baseHeight = frame.all.at(0).position.y() + frame.all.at(1).position.y();
        m_together.start();
    } else {
        startTimeout(kSecondFingerMs);
    }
}

void DoubleVerticalScrollGesutreRecognizer::touchesMoved(const TouchFrame& frame) {
    if (frame.count() != 2) {
        endOrFail();
        return;
    }
    const TouchPoint& a = frame.all.at(0);
    const TouchPoint& b = frame.all.at(1);
    accumulate(a, b);
    m_height = a.position.y() + b.position.y();
    const bool settled = m_together.isValid() && m_together.elapsed() >= kSettleMs;
    // The height is tracked before the decision, so the first tilt delivered includes the travel
    // so far.
    if ((m_off1 + m_off2) / 2.0 < kDecisionTravel || !settled) return;
    if (isTilt(a, b)) {
        m_birdMode = true;
        beginOrChange();
    } else if (m_birdMode) {
        // A tilt under way goes on without tilting on this move.
        consume();
        setState(State::Changed);
    } else {
        fail();
    }
}

void DoubleVerticalScrollGesutreRecognizer::accumulate(const TouchPoint& a, const TouchPoint& b) {
    m_off1 += QLineF(a.previous, a.position).length();
    m_off2 += QLineF(b.previous, b.position).length();
    m_xoff1 += a.previous.x() - a.position.x();
    m_xoff2 += b.previous.x() - b.position.x();
    m_yoff1 += a.previous.y() - a.position.y();
    m_yoff2 += b.previous.y() - b.position.y();
    m_rot1 += turnOf(a);
    m_rot2 += turnOf(b);
}

double DoubleVerticalScrollGesutreRecognizer::turnOf(const TouchPoint& touch) const {
    double turn = getTouchAngle(touch.position.x(), touch.position.y()) -
                  getTouchAngle(touch.previous.x(), touch.previous.y());
    // Crossing straight up is a small turn, not nearly a whole one.
    if (turn > kPi) turn -= 2.0 * kPi;
    if (turn < -kPi) turn += 2.0 * kPi;
    return turn * kDegreesPerRadian;
}

bool DoubleVerticalScrollGesutreRecognizer::isTilt(const TouchPoint& a, const TouchPoint& b) const {
    if (std::fabs(a.position.y() - b.position.y()) >= kMaxVerticalGap) return false;
    // Both fingers go the same way, and more up or down than sideways:
    // fingers parting or closing pinch, fingers crossing sideways pan.
    const bool sameWay = (m_yoff1 > 0.0 && m_yoff2 > 0.0) || (m_yoff1 < 0.0 && m_yoff2 < 0.0);
    const bool vertical = std::fabs(m_yoff1 + m_yoff2) > std::fabs(m_xoff1) + std::fabs(m_xoff2);
    if (!sameWay || !vertical) return false;
    const bool turning =
        (m_rot1 > kTurn && m_rot2 > kTurn) || (m_rot1 <= -kTurn && m_rot2 <= -kTurn);
    // Both fingers turning past kTurn degrees the same way is a turn, not a tilt.
    return !turning;
}

void DoubleVerticalScrollGesutreRecognizer::touchesEnded(const TouchFrame&) {
    endOrFail();
}

void DoubleVerticalScrollGesutreRecognizer::clearValues() {
    m_height = m_baseHeight = 0.0;
    m_off1 = m_off2 = m_xoff1 = m_xoff2 = m_yoff1 = m_yoff2 = m_rot1 = m_rot2 = 0.0;
    m_birdMode = false;
    m_together.invalidate();
}
