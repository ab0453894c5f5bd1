/*
 * Touch events and unsynthesized left-button mouse events feed the same press, moveTo and lift
 * steps. Dragging off the widget clears the pressed look, and coming back does not restore it, so
 * no tap is reported. A cancel clears both flags without reporting anything, and each change
 * repaints.
 */
#include "TappableControl.h"

#include <QMouseEvent>
#include <QTouchEvent>

TappableControl::TappableControl(QWidget* parent) : QWidget(parent) {
    // Without this attribute the widget would get only mouse copies of touches.
    setAttribute(Qt::WA_AcceptTouchEvents);
}

bool TappableControl::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
            press();
            break;
        case QEvent::TouchUpdate: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            if (!touch->points().isEmpty()) moveTo(touch->points().first().position());
            break;
        }
        case QEvent::TouchEnd:
            lift();
            break;
        case QEvent::TouchCancel:
            // A cancelled touch reports no tap.
            m_touching = m_pressed = false;
            update();
            break;
        default:
            return QWidget::event(event);
    }
    event->accept();
    return true;
}

void TappableControl::mousePressEvent(QMouseEvent* event) {
    // Qt's mouse copy of a touch: the touch already did it.
    if (event->source() == Qt::MouseEventNotSynthesized && event->button() == Qt::LeftButton)
        press();
    // Synthesized presses are accepted too, so they stop here even though they do nothing.
    event->accept();
}

void TappableControl::mouseMoveEvent(QMouseEvent* event) {
    if (event->source() == Qt::MouseEventNotSynthesized) moveTo(event->position());
    event->accept();
}

void TappableControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->source() == Qt::MouseEventNotSynthesized && event->button() == Qt::LeftButton)
        lift();
    event->accept();
}

void TappableControl::press() {
    m_touching = m_pressed = true;
    update();
}

void TappableControl::moveTo(const QPointF& position) {
    // Only a pressed finger leaving the rect changes anything.
    if (!m_touching || !m_pressed || rect().contains(position.toPoint())) return;
    // Dragged off: no tap any more.
    m_pressed = false;
    update();
}

void TappableControl::lift() {
    const bool tap = m_pressed;
    m_touching = m_pressed = false;
    update();
    // The tap is reported after the state is cleared and the repaint is queued, so a handler sees
    // the control released.
    if (tap) emit tapped();
}
