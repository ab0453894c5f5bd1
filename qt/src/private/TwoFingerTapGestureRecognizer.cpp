/*
 * A lone first finger gets kOtherFingerMs for the second to arrive. Two fingers record their
 * mid-point, and a change in finger count or any travel beyond the tap slop fails the gesture.
 * Both lifting in one phase ends it; one lifting waits for the other.
 */
#include "TwoFingerTapGestureRecognizer.h"

#include <algorithm>

#include "GestureArena.h"

void TwoFingerTapGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    // A press continuing a multi-tap is left to other recognizers.
    if (frame.count() > 2 || frame.first().tapCount > 1) {
        fail();
    } else if (frame.count() == 2) {
        m_twoFingers = true;
        m_center = frame.middle();
    } else {
        startTimeout(kOtherFingerMs);
    }
}

void TwoFingerTapGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    const bool moved = std::any_of(frame.all.begin(), frame.all.end(), [](const TouchPoint& touch) {
        return touch.travel() > GestureArena::kTapSlop;
    });
    if (frame.count() != 2 || moved) fail();
}

void TwoFingerTapGestureRecognizer::touchesEnded(const TouchFrame& frame) {
    if (state() != State::Possible || !m_twoFingers) {
        fail();
    } else if (frame.changed.size() == frame.all.size()) {
        setState(State::Ended);
    } else {
        startTimeout(kOtherFingerMs);
    }
}

void TwoFingerTapGestureRecognizer::clearValues() {
    m_twoFingers = false;
}
