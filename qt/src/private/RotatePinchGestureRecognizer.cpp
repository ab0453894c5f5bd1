/*
 * Measures a two-finger gesture from a base pair of finger positions, which consume moves up to
 * the current pair, to that current pair. Scale grows linearly with the change in finger distance,
 * and bearing is the signed angle between the two finger lines. touchesBegan records the base when
 * exactly two fingers are down, touchesMoved updates the current pair and reports begin or change,
 * and any lift ends the gesture.
 */
#include "RotatePinchGestureRecognizer.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {
// Below this the turn is taken as none (rounding of nearly parallel lines).
constexpr double kParallel = 0.1;
constexpr double kDegreesPerRadian = 57.29577951308232;
}  // namespace

// Example: fingers 100 apart moving to 250 apart give 1 + 150 / 300 = 1.5; closing from 400 to 0
// gives -0.33, which is raised to kLeastScale.
double RotatePinchGestureRecognizer::scaleBetween(QPointF p0, QPointF p1, QPointF c0, QPointF c1) {
    const double before = QLineF(p0, p1).length();
    const double now = QLineF(c0, c1).length();
    return std::max(kLeastScale, 1.0 + (now - before) / kPointsPerScale);
}

// The dot product equals the product of the lengths only for lines pointing the same way. The
// cross product's sign gives the direction: with y down, before (100, 0) and now (0, 100) give
// acos(0) = 90 and a cross of 10000, so +90, clockwise.
double RotatePinchGestureRecognizer::turnBetween(QPointF p0, QPointF p1, QPointF c0, QPointF c1) {
    const QPointF before = p1 - p0;
    const QPointF now = c1 - c0;
    const double lengths = std::hypot(before.x(), before.y()) * std::hypot(now.x(), now.y());
    // A finger pair on one spot has no direction, so it counts as no turn.
    if (lengths == 0.0) return 0.0;
    const double dot = QPointF::dotProduct(before, now);
    if (std::fabs(dot - lengths) < kParallel) return 0.0;
    // Rounding can take the ratio just past one.
    const double turn = std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * kDegreesPerRadian;
    const double cross = before.x() * now.y() - before.y() * now.x();
    return cross < 0.0 ? -turn : turn;
}

// True only when both fingers moved more than kSlide since the previous event on both axes, each
// axis the same way for both, which is a drag rather than a pinch.
bool RotatePinchGestureRecognizer::slidTogether(const TouchPoint& a, const TouchPoint& b) {
    const QPointF da = a.position - a.previous;
    const QPointF db = b.position - b.previous;
    auto far = [](double first, double second) {
        return std::fabs(first) > kSlide && std::fabs(second) > kSlide &&
               (first > 0) == (second > 0);
    };
    return far(da.x(), db.x()) && far(da.y(), db.y());
}

double RotatePinchGestureRecognizer::scale() const {
    return scaleBetween(m_base0, m_base1, m_now0, m_now1);
}

double RotatePinchGestureRecognizer::bearing() const {
    return turnBetween(m_base0, m_base1, m_now0, m_now1);
}

void RotatePinchGestureRecognizer::consume() {
    m_base0 = m_now0;
    m_base1 = m_now1;
}

void RotatePinchGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    // Rotation mode is reset on every new finger, so the slide check applies again.
    m_rotationMode = false;
    // More than two fingers end the gesture; with one finger nothing is recorded until a second
    // arrives.
    if (frame.count() > 2) {
        endOrFail();
    } else if (frame.count() == 2) {
        m_base0 = m_now0 = frame.all.at(0).position;
        m_base1 = m_now1 = frame.all.at(1).position;
    }
}

void RotatePinchGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    if (frame.count() != 2) {
        endOrFail();
        return;
    }
    const TouchPoint& a = frame.all.at(0);
    const TouchPoint& b = frame.all.at(1);
    // The slide check runs only before the first accepted move; once rotation mode is set, a large
    // shared slide keeps the gesture going.
    if (!m_rotationMode && slidTogether(a, b)) {
        fail();
        return;
    }
    m_center = frame.middle();
    m_now0 = a.position;
    m_now1 = b.position;
    m_rotationMode = true;
    beginOrChange();
}

void RotatePinchGestureRecognizer::touchesEnded(const TouchFrame&) {
    endOrFail();
}

void RotatePinchGestureRecognizer::clearValues() {
    m_base0 = m_base1 = m_now0 = m_now1 = QPointF();
    m_rotationMode = false;
}
