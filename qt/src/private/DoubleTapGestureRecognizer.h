#ifndef TOLKMAPS_QT_DOUBLETAPGESTURERECOGNIZER_H
#define TOLKMAPS_QT_DOUBLETAPGESTURERECOGNIZER_H

#include "GestureRecognizer.h"

// Two quick taps of one finger: recognized when the second lifts.
class DoubleTapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // How long a first tap may stay down (ms).
    static constexpr int kFirstTapMs = 1000;

    using GestureRecognizer::GestureRecognizer;

    float zoomInLevel = 1.0f;
    // Where the second touch lifted (points).
    QPointF center() const { return m_center; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    QPointF m_center;
    bool m_secondTap = false;
};

#endif
