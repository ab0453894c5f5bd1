/*
 * Feeds touch and mouse input to a list of gesture recognizers and settles which of their results
 * reach the handler. Events become press, move and release lists; the arena keeps the fingers now
 * down, stamps each with start point, time and tap count, and hands each enabled, unfinished
 * recognizer a frame of the changed and all fingers. A state change marks a recognizer pending,
 * and settle delivers its action, holds it while a recognizer it requires to fail is still
 * possible, or cancels it once that one recognizes. A sequence runs from the first finger down to
 * the last one up.
 */
#include "GestureArena.h"

#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <algorithm>

namespace {
// The id the mouse takes as a finger; touch ids are not negative.
constexpr int kMouseId = -1;
}  // namespace

GestureArena::GestureArena(QObject* parent) : QObject(parent) {
    m_clock.start();
}

void GestureArena::add(GestureRecognizer* recognizer) {
    m_recognizers << recognizer;
    connect(recognizer, &GestureRecognizer::stateChanged, this, &GestureArena::recognizerChanged);
}

void GestureArena::touchEvent(QTouchEvent* event) {
    if (event->type() == QEvent::TouchCancel) {
        cancel();
        return;
    }
    QList<QPair<int, QPointF>> pressed;
    QList<QPair<int, QPointF>> moved;
    QList<int> released;
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
            case QEventPoint::Pressed:
                pressed.append({point.id(), point.position()});
                break;
            case QEventPoint::Updated:
                moved.append({point.id(), point.position()});
                break;
            case QEventPoint::Released:
                released << point.id();
                break;
            default:
                break;
        }
    }
    // Presses, then moves, then releases, so a finger pressed and lifted in one event begins
    // before it ends.
    if (!pressed.isEmpty()) press(pressed);
    if (!moved.isEmpty()) move(moved);
    if (!released.isEmpty()) release(released);
}

bool GestureArena::mouseEvent(QMouseEvent* event) {
    // Mouse events synthesized from touch are ignored, as the touch path already fed them.
    if (event->source() != Qt::MouseEventNotSynthesized) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->button() != Qt::LeftButton) return false;
            // A left press while any finger, the mouse included, is down is taken but not fed in,
            // so the mouse never joins a touch sequence.
            if (m_touches.isEmpty()) press({{kMouseId, event->position()}});
            return true;
        case QEvent::MouseMove:
            if (!(event->buttons() & Qt::LeftButton)) return false;
            move({{kMouseId, event->position()}});
            return true;
        case QEvent::MouseButtonRelease:
            if (event->button() != Qt::LeftButton) return false;
            release({kMouseId});
            return true;
        default:
            return false;
    }
}

void GestureArena::cancel() {
    if (m_touches.isEmpty()) return;
    const TouchFrame frame = frameOf(m_touches);
    for (GestureRecognizer* recognizer : m_recognizers) {
        if (recognizer->isEnabled() && !recognizer->isFinished())
            recognizer->handleCancelled(frame);
    }
    m_touches.clear();
    // A cancelled sequence never counts as a tap.
    m_taps.sequenceEnded(false, QPointF(), m_clock.elapsed());
}

void GestureArena::press(const QList<QPair<int, QPointF>>& points) {
    if (m_touches.isEmpty()) startSequence();
    QList<TouchPoint> changed;
    for (const auto& [id, position] : points) {
        // An id already down is skipped, so a repeated press adds no second finger.
        if (std::any_of(m_touches.begin(), m_touches.end(),
                        [id = id](const TouchPoint& touch) { return touch.id == id; })) {
            continue;
        }
        TouchPoint touch;
        touch.id = id;
        touch.position = touch.previous = touch.start = position;
        touch.startMs = m_clock.elapsed();
        // Only a sequence's first finger asks the tap counter; every later finger of the same
        // sequence counts 1.
        touch.tapCount = m_touchesInSequence == 0 ? m_taps.press(position, touch.startMs) : 1;
        ++m_touchesInSequence;
        m_touches << touch;
        changed << touch;
    }
    if (changed.isEmpty()) return;
    const TouchFrame frame = frameOf(changed);
    for (GestureRecognizer* recognizer : m_recognizers) {
        if (recognizer->isEnabled() && !recognizer->isFinished()) recognizer->handleBegan(frame);
    }
}

void GestureArena::move(const QList<QPair<int, QPointF>>& points) {
    QList<TouchPoint> changed;
    for (TouchPoint& touch : m_touches) {
        // A finger that stays put was, at the previous event, where it is.
        touch.previous = touch.position;
        for (const auto& [id, position] : points) {
            // An unchanged position is no move, so an event where no finger moved reaches no
            // recognizer.
            if (id != touch.id || position == touch.position) continue;
            touch.position = position;
            changed << touch;
        }
    }
    if (changed.isEmpty()) return;
    const TouchFrame frame = frameOf(changed);
    for (GestureRecognizer* recognizer : m_recognizers) {
        if (recognizer->isEnabled() && !recognizer->isFinished()) recognizer->handleMoved(frame);
    }
}

void GestureArena::release(const QList<int>& ids) {
    QList<TouchPoint> changed;
    for (const TouchPoint& touch : m_touches) {
        if (ids.contains(touch.id)) changed << touch;
    }
    if (changed.isEmpty()) return;
    const TouchFrame frame = frameOf(changed);
    // The frame is built before the lifted fingers are removed, and the handlers run after, with
    // m_touches already without them.
    m_touches.removeIf([&ids](const TouchPoint& touch) { return ids.contains(touch.id); });
    for (GestureRecognizer* recognizer : m_recognizers) {
        if (recognizer->isEnabled() && !recognizer->isFinished()) recognizer->handleEnded(frame);
    }
    // The sequence ends when the last finger lifts.
    if (m_touches.isEmpty()) endSequence(frame);
}

void GestureArena::startSequence() {
    m_touchesInSequence = 0;
    // Recognizers that finished with the last sequence start again; those
    // still possible (waiting for a second tap) go on.
    for (GestureRecognizer* recognizer : m_recognizers) {
        if (!recognizer->isFinished()) continue;
        recognizer->reset();
        // Its track goes too, so its delivery in the new sequence is decided afresh.
        m_tracks.remove(recognizer);
    }
}

void GestureArena::endSequence(const TouchFrame& frame) {
    const TouchPoint& last = frame.changed.first();
    // Only a one-finger sequence that stayed within kTapSlop of its start counts as a tap; two
    // fingers never do, however still.
    m_taps.sequenceEnded(m_touchesInSequence == 1 && isTap(last), last.position, m_clock.elapsed());
}

bool GestureArena::isTap(const TouchPoint& point) const {
    return QLineF(point.start, point.position).length() <= kTapSlop;
}

TouchFrame GestureArena::frameOf(const QList<TouchPoint>& changed) const {
    TouchFrame frame;
    frame.changed = changed;
    frame.all = m_touches;
    frame.timeMs = m_clock.elapsed();
    // Fingers lifting now still count as on the view in this phase.
    for (const TouchPoint& touch : changed) {
        if (!std::any_of(frame.all.begin(), frame.all.end(),
                         [&touch](const TouchPoint& other) { return other.id == touch.id; })) {
            frame.all << touch;
        }
    }
    return frame;
}

void GestureArena::recognizerChanged(GestureRecognizer* recognizer) {
    // operator[] makes an empty track the first time a recognizer changes.
    Track& track = m_tracks[recognizer];
    // A failure or cancel reaches the handler only after a delivered start.
    track.pending = recognizer->isRecognized() ||
                    (track.delivered && recognizer->state() != GestureRecognizer::State::Possible);
    settle();
}

void GestureArena::settle() {
    // A state change raised while settling, for example from a delivered action, only asks for
    // another pass, which the outer loop runs instead of recursing.
    if (m_settling) {
        m_settleAgain = true;
        return;
    }
    m_settling = true;
    do {
        m_settleAgain = false;
        for (GestureRecognizer* recognizer : m_recognizers) {
            Track& track = m_tracks[recognizer];
            if (!track.pending) continue;
            // A recognizer once delivered skips the waiting rules: its later changes and its end
            // go straight to the handler.
            const Verdict decided = track.delivered ? Verdict::Deliver : verdict(recognizer);
            if (decided == Verdict::Wait) continue;
            track.pending = false;
            if (decided == Verdict::Lose) {
                recognizer->handleCancelled(TouchFrame());
                continue;
            }
            // The first delivery is always of a recognized state, since pending needs one or an
            // earlier delivery.
            if (recognizer->isRecognized()) track.delivered = true;
            emit recognizer->action(recognizer);
        }
    } while (m_settleAgain);
    m_settling = false;
}

GestureArena::Verdict GestureArena::verdict(const GestureRecognizer* recognizer) const {
    // A required recognizer that has recognized makes this one lose at once, over any wait; a
    // disabled one is passed over.
    Verdict decided = Verdict::Deliver;
    for (const GestureRecognizer* required : recognizer->failureRequirements()) {
        if (!required->isEnabled()) continue;
        if (required->isRecognized()) return Verdict::Lose;
        if (required->state() == GestureRecognizer::State::Possible) decided = Verdict::Wait;
    }
    return decided;
}
