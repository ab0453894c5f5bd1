#ifndef TOLKMAPS_TESTS_VIEW_TOUCHDRIVER_H
#define TOLKMAPS_TESTS_VIEW_TOUCHDRIVER_H

#include <QList>
#include <QPointF>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Real touch events from a QTest touch screen at a widget or a window:
// fingers go down, move in small steps with a short pause each (as a hand
// gives them) and lift. Positions in the widget's or window's points.
class TouchDriver {
public:
    // Pause between two steps of a move (ms).
    static constexpr int kStepMs = 12;

    explicit TouchDriver(QWidget* widget) : m_widget(widget), m_screen(screen()) {}
    explicit TouchDriver(QWindow* window) : m_window(window), m_screen(screen()) {}

    void press(const QList<QPointF>& points) {
        m_points = points;
        send([&](auto& sequence) {
            for (int i = 0; i < points.size(); ++i) sequence.press(i, points[i].toPoint());
        });
    }
    // Every finger to its new place in `steps` even steps, `pauseMs` apart.
    void moveTo(const QList<QPointF>& points, int steps, int pauseMs = kStepMs) {
        const QList<QPointF> from = m_points;
        for (int step = 1; step <= steps; ++step) {
            send([&](auto& sequence) {
                for (int i = 0; i < points.size(); ++i) {
                    m_points[i] = from[i] + (points[i] - from[i]) * step / double(steps);
                    sequence.move(i, m_points[i].toPoint());
                }
            });
            QTest::qWait(pauseMs);
        }
    }
    void release() {
        send([&](auto& sequence) {
            for (int i = 0; i < m_points.size(); ++i) sequence.release(i, m_points[i].toPoint());
        });
    }
    // Fingers down and up at once.
    void tap(const QList<QPointF>& points) {
        press(points);
        release();
    }

private:
    // One touch event made by `fill`, sent when the sequence goes.
    template <class Fill>
    void send(Fill fill) {
        if (m_widget) {
            QTest::QTouchEventWidgetSequence sequence = QTest::touchEvent(m_widget, m_screen);
            fill(sequence);
        } else {
            QTest::QTouchEventSequence sequence = QTest::touchEvent(m_window, m_screen);
            fill(sequence);
        }
    }

    // One touch screen for the whole program, as a machine has.
    static QPointingDevice* screen() {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }

    QWidget* m_widget = nullptr;
    QWindow* m_window = nullptr;
    QPointingDevice* m_screen;
    QList<QPointF> m_points;
};

#endif
