#ifndef TOLKMAPS_QT_TOUCHFRAME_H
#define TOLKMAPS_QT_TOUCHFRAME_H

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QtGlobal>

// One finger as the recognizers see it, in view points (y down).
struct TouchPoint {
    int id = 0;
    QPointF position;
    // Where the finger was at the previous event, and where it went down.
    QPointF previous;
    QPointF start;
    // Taps in quick succession at about the same place, this one included.
    int tapCount = 1;
    // When the finger went down (milliseconds of a monotonic clock).
    qint64 startMs = 0;

    // How far the finger is from where it went down.
    double travel() const { return QLineF(start, position).length(); }
};

// What one touch phase hands the recognizers: the fingers that changed in
// this phase, and every finger on the view (those lifting now included).
struct TouchFrame {
    QList<TouchPoint> changed;
    QList<TouchPoint> all;
    // When this phase happened (milliseconds of the touches' clock).
    qint64 timeMs = 0;

    const TouchPoint& first() const { return changed.first(); }
    int count() const { return int(all.size()); }
    // The mid-point of the first two fingers on the view.
    QPointF middle() const { return (all.at(0).position + all.at(1).position) / 2.0; }
};

#endif
