#ifndef TOLKMAPS_QT_PANGESTURERECOGNIZER_H
#define TOLKMAPS_QT_PANGESTURERECOGNIZER_H

#include <QList>
#include <QPair>

#include "GestureRecognizer.h"

// One finger dragging the map: begins once it left the tap slop, reports
// the translation since the handler last took it, and on lift the
// finger's velocity. A second finger ends the pan without a fling.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // The velocity is the finger's over its last this many ms of moving.
    static constexpr int kVelocityWindowMs = 100;
    // A finger held still this long (ms) before lifting does not fling.
    static constexpr int kRestMs = 250;

    using GestureRecognizer::GestureRecognizer;

    // Points moved since the last resetTranslation (the whole drag at first).
    QPointF translation() const { return m_position - m_taken; }
    void resetTranslation() { m_taken = m_position; }
    // Points per second when the finger lifted.
    QPointF velocity() const { return m_velocity; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    void stopWithoutFling();
    void sample(qint64 milliseconds, const QPointF& position);
    QPointF liftVelocity(qint64 milliseconds) const;

    QPointF m_position;
    QPointF m_taken;
    QPointF m_velocity;
    QList<QPair<qint64, QPointF>> m_samples;
};

#endif
