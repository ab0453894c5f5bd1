#ifndef TOLKMAPS_QT_MAPGESTUREHANDLER_H
#define TOLKMAPS_QT_MAPGESTUREHANDLER_H

#include <QObject>
#include <QPointF>

#include "DecelerationBehaviour.h"
#include "GestureArena.h"
#include "ZoomStepper.h"
#include "TolkMapsQtInternalExport.h"

class DoubleTapGestureRecognizer;
class DoubleTapPanGestureRecognizer;
class DoubleVerticalScrollGesutreRecognizer;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class MapController;
class QMouseEvent;
class QTouchEvent;
class RotatePinchGestureRecognizer;
class SingleTapRecognizer;
class TwoFingerTapGestureRecognizer;

// The map view's recognizers and what their gestures do to the camera:
// pan with deceleration, pinch and turn, tilt, double-tap zoom in, double
// tap and drag to zoom, two-finger tap zoom out; taps and long presses are
// handed on as signals. Fed by any front end's touch and mouse events.
// GUI thread.
class TOLKMAPS_QT_INTERNAL_EXPORT MapGestureHandler : public QObject {
    Q_OBJECT

public:
    // Zoom steps of a double tap and of a two-finger tap, one per frame.
    static constexpr double kZoomInStep = 0.2;
    static constexpr double kZoomOutStep = 0.15;
    // A fling moves on at this share of the finger's speed.
    static constexpr double kFlingShare = 0.5;
    // A deceleration tick this short (pixels, both axes) ends it.
    static constexpr double kLeastTick = 3.0;
    // Turns below this (degrees) wait until they add up to it.
    static constexpr double kLeastTurn = 1.0;

    // Moves `map`'s camera; owned by it.
    explicit MapGestureHandler(MapController* map);

    void touchEvent(QTouchEvent* event);
    // Answers whether the event was taken as a finger.
    bool mouseEvent(QMouseEvent* event);
    // Every finger is gone at once (the item lost them).
    void cancel() { m_arena.cancel(); }
    // After each drawn frame: the next zoom step.
    void frameDrawn() { m_zoomSteps.frameDrawn(); }
    // Stops a fling and stepped zoom.
    void stopMotion();
    bool isMoving() const;

    // The gesture switches of the view's settings.
    void setScrollEnabled(bool enabled);
    void setZoomEnabled(bool enabled);
    void setTiltEnabled(bool enabled);
    void setRotateEnabled(bool enabled) { m_rotateFlag = enabled; }

signals:
    // A single tap and the start of a long press, in view points.
    void tapped(const QPointF& point);
    void longPressed(const QPointF& point);

private:
    void addRecognizers();
    void panMap();
    void addTranslation(const QPointF& translation);
    void doubleTapZoom();
    void twoFingerTapZoom();
    void doubleTapZoomMap();
    void rotateZoomMap();
    void tiltMap();
    void singleTap();
    void longPress();
    void stepZoom(double zoom, const QPointF& anchor);
    double pixelRatio() const;
    QPointF centrePixels() const;

    MapController* m_map;
    GestureArena m_arena;
    DecelerationBehaviour m_deceleration;
    ZoomStepper m_zoomSteps;
    DoubleVerticalScrollGesutreRecognizer* m_doubleVerticalScroll;
    RotatePinchGestureRecognizer* m_rotPinch;
    DoubleTapPanGestureRecognizer* m_doubleTapPan;
    DoubleTapGestureRecognizer* m_doubleTap;
    TwoFingerTapGestureRecognizer* m_twoTap;
    PanGestureRecognizer* m_pan;
    SingleTapRecognizer* m_singleTap;
    LongPressGestureRecognizer* m_longPress;
    bool m_zoomFlag = true;
    bool m_rotateFlag = true;
    // Turning not yet applied because it is still below kLeastTurn.
    double m_pendingTurn = 0.0;
};

#endif
