#ifndef TOLKMAPS_QT_TAPCOUNTER_H
#define TOLKMAPS_QT_TAPCOUNTER_H

#include <QPointF>
#include <QtGlobal>

// Counts taps that follow each other quickly at about the same place, the
// way a touch screen numbers them: the first finger of a touch sequence
// that starts soon after a tap, near it, continues its count.
class TapCounter {
public:
    // Fingers of successive taps land at most this far apart (points).
    static constexpr double kTapRadius = 40.0;

    // The count of a sequence's first finger going down at `position`.
    int press(const QPointF& position, qint64 milliseconds);
    // The sequence ended; `wasTap` when it was one finger that barely moved.
    void sequenceEnded(bool wasTap, const QPointF& position, qint64 milliseconds);

private:
    int m_count = 0;
    int m_pressedCount = 0;
    QPointF m_lastTap;
    qint64 m_lastTapMs = 0;
};

#endif
