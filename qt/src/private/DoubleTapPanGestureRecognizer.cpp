#include "DoubleTapPanGestureRecognizer.h"

namespace {
// Scale per point dragged, kept as the single-precision value it is.
constexpr double kScalePerPoint = double(0.01f);
}  // namespace

void DoubleTapPanGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    const int taps = frame.first().tapCount;
    if (frame.count() > 1 || taps > 2) {
        fail();
    } else if (taps == 1) {
        startTimeout(kSecondTapMs);
    } else {
        m_anchor = frame.first().start;
    }
}

void DoubleTapPanGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    const TouchPoint& touch = frame.first();
    if (frame.count() > 1 || touch.tapCount != 2) {
        endOrFail();
        return;
    }
    m_scale = (touch.position.y() - touch.previous.y()) * kScalePerPoint * zoomFactor + 1.0;
    beginOrChange();
}

void DoubleTapPanGestureRecognizer::touchesEnded(const TouchFrame& frame) {
    if (state() != State::Possible || frame.first().tapCount > 1) {
        endOrFail();
        return;
    }
    // The first tap is up: the second has this long to come.
    startTimeout(kSecondTapMs);
}

void DoubleTapPanGestureRecognizer::clearValues() {
    m_scale = 1.0;
}
