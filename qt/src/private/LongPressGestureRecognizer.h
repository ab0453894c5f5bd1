#ifndef TOLKMAPS_QT_LONGPRESSGESTURERECOGNIZER_H
#define TOLKMAPS_QT_LONGPRESSGESTURERECOGNIZER_H

#include "GestureRecognizer.h"

// One finger held still: begins when the press is long enough, changes as
// the finger then moves and ends when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr int kMinimumPressMs = 500;

    using GestureRecognizer::GestureRecognizer;

    // Where the finger went down (points).
    QPointF point() const { return m_point; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void timedOut() override;

private:
    QPointF m_point;
};

#endif
