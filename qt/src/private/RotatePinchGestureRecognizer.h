#ifndef TOLKMAPS_QT_ROTATEPINCHGESTURERECOGNIZER_H
#define TOLKMAPS_QT_ROTATEPINCHGESTURERECOGNIZER_H

#include "GestureRecognizer.h"

// Two fingers pinching and turning. Its values run from where the fingers
// were when the handler last took them (consume) to where they are, so
// moves made while the recognizer waits for others are not lost.
class RotatePinchGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    // Points of finger distance per unit of scale.
    static constexpr double kPointsPerScale = 300.0;
    // The least scale one move gives, however fast the fingers close.
    static constexpr double kLeastScale = 0.1;
    // Both fingers sliding this far (points) one way in one move is no pinch.
    static constexpr double kSlide = 300.0;

    using GestureRecognizer::GestureRecognizer;

    double scale() const;
    // Degrees the fingers turned, clockwise on the screen.
    double bearing() const;
    // The handler applied the values: they start again from here.
    void consume();
    // The mid-point of the fingers (points).
    QPointF center() const { return m_center; }

    // The scale and turn from fingers at p0, p1 to c0, c1.
    static double scaleBetween(QPointF p0, QPointF p1, QPointF c0, QPointF c1);
    static double turnBetween(QPointF p0, QPointF p1, QPointF c0, QPointF c1);

protected:
    void touchesBegan(const TouchFrame& frame) override;
    void touchesMoved(const TouchFrame& frame) override;
    void touchesEnded(const TouchFrame& frame) override;
    void clearValues() override;

private:
    static bool slidTogether(const TouchPoint& a, const TouchPoint& b);

    QPointF m_base0, m_base1;
    QPointF m_now0, m_now1;
    QPointF m_center;
    bool m_rotationMode = false;
};

#endif
