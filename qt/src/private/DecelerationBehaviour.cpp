/*
 * Drives a precise timer at kTicksPerSecond that damps a stored velocity and reports each tick's
 * step until cancelled.
 */
#include "DecelerationBehaviour.h"

DecelerationBehaviour::DecelerationBehaviour(
    std::function<void(const QPointF&, const QPointF&)> addTranslation, QObject* parent)
    : QObject(parent), m_addTranslation(std::move(addTranslation)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000 / kTicksPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &DecelerationBehaviour::tick);
}

void DecelerationBehaviour::decelerateWithVelocity(const QPointF& velocity) {
    m_velocity = velocity;
    m_timer.start();
}

void DecelerationBehaviour::cancelDeceleration() {
    m_velocity = QPointF();
    m_timer.stop();
}

void DecelerationBehaviour::tick() {
    // Damping comes before the report, so 400 px/s first reports 300 px/s and a 5 px step.
    m_velocity *= kDamping;
    m_addTranslation(m_velocity / double(kTicksPerSecond), m_velocity);
}
