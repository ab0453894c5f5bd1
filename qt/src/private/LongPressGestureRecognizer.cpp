/*
 * Implements the long press on top of the base time-out. The press starts a time-out of
 * kMinimumPressMs. Moves within the tap slop restart it for the time still left. Its expiry begins
 * the gesture, where the base would fail it.
 */
#include "LongPressGestureRecognizer.h"

#include <algorithm>

#include "GestureArena.h"

void LongPressGestureRecognizer::touchesBegan(const TouchFrame& frame) {
    if (frame.count() > 1) {
        // A second finger fails a waiting press and ends a press that has already begun.
        endOrFail();
        return;
    }
    m_point = frame.first().position;
    startTimeout(kMinimumPressMs);
}

void LongPressGestureRecognizer::touchesMoved(const TouchFrame& frame) {
    if (state() != State::Possible) {
        // Once begun, every move is a change, even beyond the slop.
        setState(State::Changed);
    } else if (frame.first().travel() > GestureArena::kTapSlop) {
        fail();
    } else {
        // Still waiting: the move stopped the time-out, which goes on.
        const qint64 held = frame.timeMs - frame.first().startMs;
        // A finger held 200 ms waits 300 ms more. One held 600 ms gets 0 and begins at once.
        startTimeout(int(std::max<qint64>(0, kMinimumPressMs - held)));
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchFrame&) {
    endOrFail();
}

void LongPressGestureRecognizer::timedOut() {
    // Here the time-out means success.
    if (state() == State::Possible) setState(State::Began);
}
