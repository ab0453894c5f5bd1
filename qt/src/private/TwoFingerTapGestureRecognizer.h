#ifndef TOLKMAPS_QT_TWOFINGERTAPGESTURERECOGNIZER_H
#define TOLKMAPS_QT_TWOFINGERTAPGESTURERECOGNIZER_H

#include "GestureRecognizer.h"

// Two fingers down and up again without moving: recognized when the last
// of them lifts.
class TwoFingerTapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // How long one finger waits for the other, going down or lifting (ms).
    static constexpr int kOtherFingerMs = 100;

    using GestureRecognizer::GestureRecognizer;

    float zoomOutLevel = 1.0f;
    // The mid-point of the two fingers (points).
    QPointF center() const { return m_center; }

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    QPointF m_center;
    bool m_twoFingers = false;
};

#endif
