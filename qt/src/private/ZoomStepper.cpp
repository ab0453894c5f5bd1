/*
 * Each step is computed from the start so that rounding errors cannot build up.
 */
#include "ZoomStepper.h"

#include <algorithm>
#include <cmath>

ZoomStepper::ZoomStepper(std::function<void(double, const QPointF&)> step, QObject* parent)
    : QObject(parent), m_step(std::move(step)) {}

void ZoomStepper::start(double from, double to, double increment, const QPointF& anchor) {
    m_zoom = m_from = from;
    m_steps = 0;
    m_target = to;
    m_increment = to >= from ? std::fabs(increment) : -std::fabs(increment);
    m_anchor = anchor;
    // From equal to to, the stepper takes no step and never calls step.
    m_running = m_zoom != m_target;
    if (m_running) takeStep();
}

void ZoomStepper::frameDrawn() {
    if (m_running) takeStep();
}

void ZoomStepper::takeStep() {
    // Counted from the start, so that rounding adds up to no extra step.
    const double next = m_from + m_increment * ++m_steps;
    const bool arrived = std::fabs(next - m_target) < kArrived ||
                         (m_increment > 0.0 ? next > m_target : next < m_target);
    m_zoom = arrived ? m_target : next;
    m_running = m_zoom != m_target;
    m_step(m_zoom, m_anchor);
}
