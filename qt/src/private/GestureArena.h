#ifndef TOLKMAPS_QT_GESTUREARENA_H
#define TOLKMAPS_QT_GESTUREARENA_H

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include "GestureRecognizer.h"
#include "TapCounter.h"
#include "TolkMapsQtInternalExport.h"
#include "TouchFrame.h"

class QMouseEvent;
class QTouchEvent;

// Feeds one view's touches to its recognizers, in the order they were
// added, and delivers their recognized states to their handlers once the
// recognizers each requires to fail have failed. Recognizers may recognize
// together. A mouse with its button down acts as one finger; mouse events
// that Qt makes up from touches are left out. GUI thread.
class TOLKMAPS_QT_INTERNAL_EXPORT GestureArena : public QObject {
    Q_OBJECT

public:
    // A finger that moves no farther than this (points) still taps.
    static constexpr double kTapSlop = 10.0;

    explicit GestureArena(QObject* parent = nullptr);

    void add(GestureRecognizer* recognizer);
    void touchEvent(QTouchEvent* event);
    // Answers whether the event was taken as a finger.
    bool mouseEvent(QMouseEvent* event);
    // Every finger is gone at once (the window lost them).
    void cancel();

private:
    struct Track {
        // A state waits for delivery, and a recognized state was delivered.
        bool pending = false;
        bool delivered = false;
    };
    enum class Verdict { Deliver, Wait, Lose };

    void press(const QList<QPair<int, QPointF>>& points);
    void move(const QList<QPair<int, QPointF>>& points);
    void release(const QList<int>& ids);
    void startSequence();
    void endSequence(const TouchFrame& frame);
    TouchFrame frameOf(const QList<TouchPoint>& changed) const;
    void recognizerChanged(GestureRecognizer* recognizer);
    void settle();
    Verdict verdict(const GestureRecognizer* recognizer) const;
    bool isTap(const TouchPoint& point) const;

    QList<GestureRecognizer*> m_recognizers;
    QHash<const GestureRecognizer*, Track> m_tracks;
    // The fingers down, by id, in the order they went down.
    QList<TouchPoint> m_touches;
    int m_touchesInSequence = 0;
    bool m_settling = false;
    bool m_settleAgain = false;
    TapCounter m_taps;
    QElapsedTimer m_clock;
};

#endif
