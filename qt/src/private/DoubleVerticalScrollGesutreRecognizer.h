#ifndef TOLKMAPS_QT_DOUBLEVERTICALSCROLLGESUTRERECOGNIZER_H
#define TOLKMAPS_QT_DOUBLEVERTICALSCROLLGESUTRERECOGNIZER_H

#include <QElapsedTimer>

#include "GestureRecognizer.h"

// Two fingers dragged up or down together: tilts the map. It decides once
// the fingers have travelled a little, and not before they have been down
// together for a moment, so that a pinch or a turn can show itself first.
class DoubleVerticalScrollGesutreRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // Mean travel (points) before deciding.
    static constexpr double kDecisionTravel = 20.0;
    // Time both fingers are down before deciding (ms).
    static constexpr int kSettleMs = 100;
    // How long a first finger waits for the second (ms).
    static constexpr int kSecondFingerMs = 500;
    // Fingers this far apart vertically (points) do not tilt.
    static constexpr double kMaxVerticalGap = 100.0;
    // Both fingers turning this far (degrees) about the centre is a turn.
    static constexpr double kTurn = 8.0;
    // Degrees of tilt per point the fingers moved up.
    static constexpr double kTiltPerPoint = double(0.1f);

    using GestureRecognizer::GestureRecognizer;

    // The point the fingers' turning is measured about (points): the
    // middle of the view.
    void setTurnCentre(const QPointF& centre) { m_turnCentre = centre; }
    // The tilt change (degrees; fingers moving up tilt more) since the
    // handler last took it (consume), so that the travel before the
    // decision counts too.
    double tiltAngle() const;
    void consume() { m_baseHeight = m_height; }

    // The angle of (x, y) about the centre, clockwise from up, 0 .. 2 pi.
    double getTouchAngle(double x, double y) const;

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    void accumulate(const TouchPoint& a, const TouchPoint& b);
    bool isTilt(const TouchPoint& a, const TouchPoint& b) const;
    double turnOf(const TouchPoint& touch) const;

    QPointF m_turnCentre;
    // The sum of the fingers' heights (points, y down) now and when the
    // handler last took the tilt.
    double m_height = 0.0;
    double m_baseHeight = 0.0;
    double m_off1 = 0.0, m_off2 = 0.0;
    double m_xoff1 = 0.0, m_xoff2 = 0.0, m_yoff1 = 0.0, m_yoff2 = 0.0;
    double m_rot1 = 0.0, m_rot2 = 0.0;
    bool m_birdMode = false;
    QElapsedTimer m_together;
};

#endif
