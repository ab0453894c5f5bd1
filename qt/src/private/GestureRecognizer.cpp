/*
 * Implements the recognizer base's state machine. The arena calls the handle entry points, which
 * drop any pending time-out before passing the frame to the subclass hooks. Subclasses move the
 * state through setState and its helpers, and every change is announced to the arena by
 * stateChanged. reset makes the recognizer ready for a new touch sequence.
 */
#include "GestureRecognizer.h"

GestureRecognizer::GestureRecognizer(QObject* parent) : QObject(parent) {
    // Single-shot, so each startTimeout yields at most one timedOut.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &GestureRecognizer::timedOut);
}

bool GestureRecognizer::isRecognized() const {
    return m_state == State::Began || m_state == State::Changed || m_state == State::Ended;
}

bool GestureRecognizer::isFinished() const {
    return m_state == State::Ended || m_state == State::Cancelled || m_state == State::Failed;
}

void GestureRecognizer::setEnabled(bool enabled) {
    // A repeated call with the same value changes nothing and emits nothing.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // A gesture still Possible becomes Failed, one already Began or Changed becomes Cancelled, and
    // a finished one keeps its state.
    if (!enabled && !isFinished())
        setState(m_state == State::Possible ? State::Failed : State::Cancelled);
}

void GestureRecognizer::requireToFail(const GestureRecognizer* other) {
    // Appended as given, with no check for duplicates.
    m_requirements << other;
}

void GestureRecognizer::handleBegan(const TouchFrame& frame) {
    m_timeout.stop();
    touchesBegan(frame);
}

void GestureRecognizer::handleMoved(const TouchFrame& frame) {
    m_timeout.stop();
    touchesMoved(frame);
}

void GestureRecognizer::handleEnded(const TouchFrame& frame) {
    m_timeout.stop();
    touchesEnded(frame);
}

void GestureRecognizer::handleCancelled(const TouchFrame& frame) {
    m_timeout.stop();
    touchesCancelled(frame);
}

void GestureRecognizer::reset() {
    // Stopping the timer keeps a time-out from the last sequence from failing the next one. The
    // state is set directly, so going back to Possible emits no stateChanged.
    m_timeout.stop();
    m_state = State::Possible;
    clearValues();
}

void GestureRecognizer::touchesCancelled(const TouchFrame&) {
    setState(State::Cancelled);
}

void GestureRecognizer::timedOut() {
    // A late time-out never touches a recognized or finished gesture.
    if (m_state == State::Possible) fail();
}

void GestureRecognizer::setState(State state) {
    // Emits even when the state stays the same, as with Changed followed by Changed on each move.
    m_state = state;
    emit stateChanged(this);
}

void GestureRecognizer::beginOrChange() {
    setState(m_state == State::Possible ? State::Began : State::Changed);
}

void GestureRecognizer::endOrFail() {
    setState(m_state == State::Began || m_state == State::Changed ? State::Ended : State::Failed);
}

void GestureRecognizer::startTimeout(int milliseconds) {
    // Starting a running QTimer restarts it with the new interval.
    m_timeout.start(milliseconds);
}
