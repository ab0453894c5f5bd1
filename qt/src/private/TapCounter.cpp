/*
 * press proposes a count from the last finished sequence's time and place; sequenceEnded keeps
 * that count only if the sequence was a tap, and otherwise resets it to zero.
 */
#include "TapCounter.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

int TapCounter::press(const QPointF& position, qint64 milliseconds) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // After a sequence that was not a tap, m_count is zero, so the count starts again at 1.
    const bool continues = m_count > 0 && milliseconds - m_lastTapMs <= interval &&
                           QLineF(position, m_lastTap).length() <= kTapRadius;
    m_pressedCount = continues ? m_count + 1 : 1;
    return m_pressedCount;
}

void TapCounter::sequenceEnded(bool wasTap, const QPointF& position, qint64 milliseconds) {
    m_count = wasTap ? m_pressedCount : 0;
    m_lastTap = position;
    m_lastTapMs = milliseconds;
}
