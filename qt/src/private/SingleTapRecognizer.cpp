/*
 * Fails on a second finger, a press that continues a multi-tap, or travel beyond the arena's tap
 * slop. It ends on a one-finger lift while the gesture is still possible.
 */
#include "SingleTapRecognizer.h"

#include "GestureArena.h"

void SingleTapRecognizer::touchesBegan(const TouchFrame& frame) {
    if (frame.count() > 1 || frame.first().tapCount != 1) {
        fail();
        return;
    }
    m_point = frame.first().position;
}

void SingleTapRecognizer::touchesMoved(const TouchFrame& frame) {
    if (frame.first().travel() > GestureArena::kTapSlop) fail();
}

void SingleTapRecognizer::touchesEnded(const TouchFrame& frame) {
    if (frame.count() == 1 && state() == State::Possible) {
        setState(State::Ended);
    } else {
        fail();
    }
}
