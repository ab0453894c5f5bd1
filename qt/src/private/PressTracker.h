#ifndef TOLKMAPS_QT_PRESSTRACKER_H
#define TOLKMAPS_QT_PRESSTRACKER_H

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QWidget;

// Turns a press and lift on a widget, by the mouse or by one finger, into
// a tap or, when held past the tap time, a long press. The widget takes
// the touches that start on it, so the map under it never sees them; a
// finger that slides further than a tap's slop before lifting taps
// nothing. Presses that `accepts` refuses (points in the widget's
// coordinates) go on to the widgets below. GUI thread.
class PressTracker : public QObject {
    Q_OBJECT

public:
    using Accepts = std::function<bool(const QPointF&)>;

    PressTracker(QWidget* widget, qint64 tapMilliseconds, Accepts accepts = {});

signals:
    void tapped();
    void longPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        quint64 timestamp;
        QPointF position;
        bool slid = false;
    };

    bool press(quint64 timestamp, const QPointF& position);
    void slide(const QPointF& position);
    void lift(quint64 timestamp);
    bool touchEvent(QEvent* event);

    qint64 m_tapMilliseconds;
    Accepts m_accepts;
    std::optional<Press> m_press;
};

#endif
