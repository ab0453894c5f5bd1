/*
 * Recognizes a double tap from the arena's tap counts: a first tap only starts a timeout, a second
 * marks the sequence, and its lift ends the gesture.
 */
#include "DoubleTapGestureRecognizer.h"

#include "GestureArena.h"

void DoubleTapGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    const int taps = frame.first().tapCount;
    m_center = QPointF();
    if (frame.count() > 1 || taps > 2) {
        fail();
    } else if (taps == 1) {
        startTimeout(kFirstTapMs);
    } else {
        m_secondTap = true;
    }
}

void DoubleTapGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    const TouchPoint& touch = frame.first();
    // A second finger, a touch other than a second tap, or sliding past the tap slop fails.
    if (frame.count() > 1 || touch.tapCount != 2 || touch.travel() > GestureArena::kTapSlop) fail();
}

void DoubleTapGestureRecognizer::touchesEnded(const TouchFrame& frame) {
    m_center = frame.first().position;
    const bool secondTap = m_secondTap;
    m_secondTap = false;
    if (state() == State::Possible && secondTap) {
        setState(State::Ended);
    } else {
        fail();
    }
}

void DoubleTapGestureRecognizer::clearValues() {
    m_secondTap = false;
}
