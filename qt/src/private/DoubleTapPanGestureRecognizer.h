#ifndef TOLKMAPS_QT_DOUBLETAPPANGESTURERECOGNIZER_H
#define TOLKMAPS_QT_DOUBLETAPPANGESTURERECOGNIZER_H

#include "GestureRecognizer.h"

// A tap, then a second touch dragged up or down: zooms out or in about the
// point where the second touch went down.
class DoubleTapPanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // How long the first tap waits for the second (ms).
    static constexpr int kSecondTapMs = 500;

    using GestureRecognizer::GestureRecognizer;

    // This move's scale: 1 plus 0.01 per point dragged down, times zoomFactor.
    double scale() const { return m_scale; }
    double zoomFactor = 1.0;
    // Where the second touch went down (points).
    QPointF anchor() const { return m_anchor; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    double m_scale = 1.0;
    QPointF m_anchor;
};

#endif
