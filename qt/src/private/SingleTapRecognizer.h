#ifndef TOLKMAPS_QT_SINGLETAPRECOGNIZER_H
#define TOLKMAPS_QT_SINGLETAPRECOGNIZER_H

#include "GestureRecognizer.h"

// One finger down and up again without moving away: recognized on lift.
class SingleTapRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;

    // Where the finger went down (points).
    QPointF point() const { return m_point; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;

private:
    QPointF m_point;
};

#endif
