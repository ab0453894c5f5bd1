/*
 * Filters a widget's mouse and touch events and reports a tap or a long press. A press is taken
 * only when `accepts` allows its position; moves mark it slid once beyond the tap slop, and the
 * lift compares event timestamps against the tap time. While a press is tracked the filter
 * consumes the events, so the widget's own handlers do not see them.
 */
#include "PressTracker.h"

#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

#include "GestureArena.h"

PressTracker::PressTracker(QWidget* widget, qint64 tapMilliseconds, Accepts accepts)
    : QObject(widget), m_tapMilliseconds(tapMilliseconds), m_accepts(std::move(accepts)) {
    // Without this attribute the widget gets no touch events to filter.
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    widget->installEventFilter(this);
}

bool PressTracker::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons pass through to the widget.
            if (mouse->button() != Qt::LeftButton) return false;
            return press(mouse->timestamp(), mouse->position());
        }
        case QEvent::MouseMove:
            // Moves and releases without a tracked press pass through.
            if (!m_press) return false;
            slide(static_cast<QMouseEvent*>(event)->position());
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_press) return false;
            lift(static_cast<QMouseEvent*>(event)->timestamp());
            return true;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touchEvent(event);
        default:
            return false;
    }
}

bool PressTracker::touchEvent(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    // A touch event with no points is not handled.
    if (touch->points().isEmpty()) return false;
    // Only the first touch point is followed.
    const QPointF position = touch->points().first().position();
    switch (event->type()) {
        case QEvent::TouchBegin:
            // Refused: the widget ignores it and the map below takes it.
            if (!press(touch->timestamp(), position)) return false;
            break;
        case QEvent::TouchUpdate:
            if (m_press) slide(position);
            break;
        case QEvent::TouchEnd:
            if (m_press) lift(touch->timestamp());
            break;
        default:
            // A cancelled touch drops the press with no signal.
            m_press.reset();
            break;
    }
    // Accepted, so the rest of the touch sequence comes to this widget.
    event->accept();
    return true;
}

bool PressTracker::press(quint64 timestamp, const QPointF& position) {
    if (m_accepts && !m_accepts(position)) return false;
    m_press = Press{timestamp, position};
    return true;
}

void PressTracker::slide(const QPointF& position) {
    if (QLineF(m_press->position, position).length() > GestureArena::kTapSlop) m_press->slid = true;
}

void PressTracker::lift(quint64 timestamp) {
    const Press press = *m_press;
    m_press.reset();
    // A slid press yields neither signal.
    if (press.slid) return;
    // Event times, so that a press lasts as long as the user held it.
    if (timestamp - press.timestamp <= quint64(m_tapMilliseconds)) {
        emit tapped();
    } else {
        emit longPressed();
    }
}
