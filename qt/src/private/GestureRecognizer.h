#ifndef TOLKMAPS_QT_GESTURERECOGNIZER_H
#define TOLKMAPS_QT_GESTURERECOGNIZER_H

#include <QList>
#include <QObject>
#include <QTimer>

#include "TouchFrame.h"

// The base of the map's gesture recognizers: a state machine fed with the
// touches of one view by a GestureArena. A recognizer moves from Possible
// to Began/Changed/Ended (recognized), or to Failed or Cancelled; the arena
// delivers the recognized states to the handler (action) once every
// recognizer this one requires to fail has failed. GUI thread.
class GestureRecognizer : public QObject {
    Q_OBJECT

public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    explicit GestureRecognizer(QObject* parent = nullptr);

    State state() const { return m_state; }
    // Began, Changed or Ended.
    bool isRecognized() const;
    // Ended, Cancelled or Failed: nothing more until reset.
    bool isFinished() const;
    bool isEnabled() const { return m_enabled; }
    // A disabled recognizer sees no touches and counts as failed.
    void setEnabled(bool enabled);

    // This recognizer's states reach its handler only once `other` failed;
    // it fails itself when `other` is recognized first.
    void requireToFail(const GestureRecognizer* other);
    const QList<const GestureRecognizer*>& failureRequirements() const { return m_requirements; }

    // The arena's entry points: each first stops a pending time-out.
    void handleBegan(const TouchFrame& frame);
    void handleMoved(const TouchFrame& frame);
    void handleEnded(const TouchFrame& frame);
    void handleCancelled(const TouchFrame& frame);
    // Back to Possible with the gesture's values cleared.
    void reset();

signals:
    // Every state change, for the arena.
    void stateChanged(GestureRecognizer* recognizer);
    // A state delivered to the handler.
    void action(GestureRecognizer* recognizer);

protected:
    virtual void touchesBegan(const TouchFrame& frame) = 0;
    virtual void touchesMoved(const TouchFrame& frame) = 0;
    virtual void touchesEnded(const TouchFrame& frame) = 0;
    virtual void touchesCancelled(const TouchFrame& frame);
    virtual void clearValues() {}
    // What a time-out does: the gesture fails.
    virtual void timedOut();

    void setState(State state);
    void fail() { setState(State::Failed); }
    // Began from Possible, Changed after that.
    void beginOrChange();
    // Ended when the gesture began, Failed otherwise.
    void endOrFail();
    // A single-shot time-out; a new one replaces the pending one.
    void startTimeout(int milliseconds);

private:
    State m_state = State::Possible;
    bool m_enabled = true;
    QTimer m_timeout;
    QList<const GestureRecognizer*> m_requirements;
};

#endif
