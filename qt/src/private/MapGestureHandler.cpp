/*
 * Turns touch and mouse input into camera moves for a MapController. Events go to a GestureArena
 * holding every recognizer, and each recognizer's action signal runs a handler. The handler reads
 * the recognizer's state, builds a camera from engineCamera and hands it to moveByGesture with a
 * drag and an anchor in pixels. Recognizer positions are in points and are multiplied by the pixel
 * ratio first. Two helpers carry motion on after the fingers: DecelerationBehaviour feeds a fling
 * to addTranslation, and ZoomStepper feeds zoom steps, one per drawn frame, to stepZoom. Each
 * camera-moving gesture calls stopMotion first so that motion does not fight it.
 */
#include "MapGestureHandler.h"

#include <QTouchEvent>
#include <algorithm>
#include <cmath>

#include "DoubleTapGestureRecognizer.h"
#include "DoubleTapPanGestureRecognizer.h"
#include "DoubleVerticalScrollGesutreRecognizer.h"
#include "LongPressGestureRecognizer.h"
#include "PanGestureRecognizer.h"
#include "QIVCameraPosition.h"
#include "MapController.h"
#include "RotatePinchGestureRecognizer.h"
#include "SingleTapRecognizer.h"
#include "TwoFingerTapGestureRecognizer.h"

namespace {
using State = GestureRecognizer::State;

// Began and Changed are the states in which a continuous gesture is still under the fingers.
bool inProgress(const GestureRecognizer* recognizer) {
    return recognizer->state() == State::Began || recognizer->state() == State::Changed;
}
}  // namespace

// The deceleration callback ignores its second point. Both lambdas capture this, and the helpers
// are members, so they cannot outlive it.
MapGestureHandler::MapGestureHandler(MapController* map)
    : QObject(map),
      m_map(map),
      m_deceleration(
          [this](const QPointF& translation, const QPointF&) { addTranslation(translation); }),
      m_zoomSteps([this](double zoom, const QPointF& anchor) { stepZoom(zoom, anchor); }),
      m_doubleVerticalScroll(new DoubleVerticalScrollGesutreRecognizer(this)),
      m_rotPinch(new RotatePinchGestureRecognizer(this)),
      m_doubleTapPan(new DoubleTapPanGestureRecognizer(this)),
      m_doubleTap(new DoubleTapGestureRecognizer(this)),
      m_twoTap(new TwoFingerTapGestureRecognizer(this)),
      m_pan(new PanGestureRecognizer(this)),
      m_singleTap(new SingleTapRecognizer(this)),
      m_longPress(new LongPressGestureRecognizer(this)) {
    addRecognizers();
}

void MapGestureHandler::addRecognizers() {
    // Order and failure requirements: a pinch waits for the tilt to fail,
    // a pan for the pinch and the double-tap drag, a tap for the double tap
    // and the long press.
    m_rotPinch->requireToFail(m_doubleVerticalScroll);
    m_pan->requireToFail(m_rotPinch);
    m_pan->requireToFail(m_doubleTapPan);
    m_singleTap->requireToFail(m_doubleTap);
    m_singleTap->requireToFail(m_longPress);
    // Each recognizer is paired with the slot its action signal runs, and they are added to the
    // arena in this order.
    const std::pair<GestureRecognizer*, void (MapGestureHandler::*)()> actions[] = {
        {m_doubleVerticalScroll, &MapGestureHandler::tiltMap},
        {m_rotPinch, &MapGestureHandler::rotateZoomMap},
        {m_doubleTapPan, &MapGestureHandler::doubleTapZoomMap},
        {m_doubleTap, &MapGestureHandler::doubleTapZoom},
        {m_twoTap, &MapGestureHandler::twoFingerTapZoom},
        {m_pan, &MapGestureHandler::panMap},
        {m_singleTap, &MapGestureHandler::singleTap},
        {m_longPress, &MapGestureHandler::longPress},
    };
    for (const auto& [recognizer, handler] : actions) {
        m_arena.add(recognizer);
        connect(recognizer, &GestureRecognizer::action, this, handler);
    }
}

void MapGestureHandler::touchEvent(QTouchEvent* event) {
    // The tilt recognizer's turn centre is refreshed before every event, so it follows surface
    // resizes.
    m_doubleVerticalScroll->setTurnCentre(m_map->centrePoint());
    m_arena.touchEvent(event);
}

bool MapGestureHandler::mouseEvent(QMouseEvent* event) {
    m_doubleVerticalScroll->setTurnCentre(m_map->centrePoint());
    return m_arena.mouseEvent(event);
}

void MapGestureHandler::stopMotion() {
    m_deceleration.cancelDeceleration();
    m_zoomSteps.stop();
}

bool MapGestureHandler::isMoving() const {
    return m_deceleration.isDecelerating() || m_zoomSteps.isRunning();
}

void MapGestureHandler::setScrollEnabled(bool enabled) {
    m_pan->setEnabled(enabled);
}

// Only the double-tap recognizers are switched off. The pinch stays enabled so it can still turn
// the map, and its zoom and the two-finger tap are gated by m_zoomFlag instead.
void MapGestureHandler::setZoomEnabled(bool enabled) {
    m_doubleTapPan->setEnabled(enabled);
    m_doubleTap->setEnabled(enabled);
    m_zoomFlag = enabled;
}

void MapGestureHandler::setTiltEnabled(bool enabled) {
    m_doubleVerticalScroll->setEnabled(enabled);
}

double MapGestureHandler::pixelRatio() const {
    return m_map->pixelRatio();
}

QPointF MapGestureHandler::centrePixels() const {
    return m_map->centrePoint() * pixelRatio();
}

void MapGestureHandler::panMap() {
    if (!m_map->isReady()) return;
    // While the finger moves, its motion is applied as a negated pixel drag. The translation is
    // then reset so the next call applies only new motion.
    if (inProgress(m_pan)) {
        stopMotion();
        m_map->moveByGesture(m_map->engineCamera(), -m_pan->translation() * pixelRatio(),
                             centrePixels());
        m_pan->resetTranslation();
        return;
    }
    // Any other state ends the pan and starts a fling at half the finger's speed in pixels. For
    // example, 800 points/s at a ratio of 2 gives 800 pixels/s.
    m_deceleration.decelerateWithVelocity(m_pan->velocity() * pixelRatio() * kFlingShare);
}

void MapGestureHandler::addTranslation(const QPointF& translation) {
    // The fling stops when the map is not ready or a tick moves 3 pixels or less on both axes. For
    // example (2.5, -1) stops it, while (4, 0) still moves the camera.
    if (!m_map->isReady() ||
        (std::fabs(translation.x()) <= kLeastTick && std::fabs(translation.y()) <= kLeastTick)) {
        m_deceleration.cancelDeceleration();
        return;
    }
    m_map->moveByGesture(m_map->engineCamera(), -translation, centrePixels());
}

void MapGestureHandler::doubleTapZoom() {
    stopMotion();
    if (!m_map->isReady() || m_doubleTap->state() != State::Ended) return;
    const double zoom = m_map->engineCamera().zoom;
    // The target is clamped by limitZoom. From zoom 14 with a zoomInLevel of 1, ZoomStepper moves
    // towards 15 in 0.2 steps, anchored at the tap.
    m_zoomSteps.start(zoom, m_map->limitZoom(zoom + m_doubleTap->zoomInLevel), kZoomInStep,
                      m_doubleTap->center() * pixelRatio());
}

void MapGestureHandler::twoFingerTapZoom() {
    stopMotion();
    if (!m_map->isReady() || !m_zoomFlag || m_twoTap->state() != State::Ended) return;
    const double zoom = m_map->engineCamera().zoom;
    m_zoomSteps.start(zoom, m_map->limitZoom(zoom - m_twoTap->zoomOutLevel), kZoomOutStep,
                      m_twoTap->center() * pixelRatio());
}

// Only zoom changes. With an empty drag, the anchor keeps the ground under the tap in place.
void MapGestureHandler::stepZoom(double zoom, const QPointF& anchor) {
    qiv::CameraPosition camera = m_map->engineCamera();
    camera.zoom = float(zoom);
    m_map->moveByGesture(camera, QPointF(), anchor);
}

void MapGestureHandler::doubleTapZoomMap() {
    stopMotion();
    if (!m_map->isReady() || !m_zoomFlag || !inProgress(m_doubleTapPan)) return;
    qiv::CameraPosition camera = m_map->engineCamera();
    // The drag's scale becomes a zoom level from the current one, then is clamped to the zoom
    // limits.
    camera.zoom = m_map->limitZoom(m_map->scaledZoom(camera.zoom, m_doubleTapPan->scale()));
    m_map->moveByGesture(camera, QPointF(), m_doubleTapPan->anchor() * pixelRatio());
}

void MapGestureHandler::rotateZoomMap() {
    stopMotion();
    // When the pinch is not under the fingers, leftover turning is dropped so it cannot carry into
    // the next pinch.
    if (!inProgress(m_rotPinch)) m_pendingTurn = 0.0;
    if (!m_map->isReady() || !inProgress(m_rotPinch)) return;
    qiv::CameraPosition camera = m_map->engineCamera();
    if (m_zoomFlag)
        camera.zoom = m_map->limitZoom(m_map->scaledZoom(camera.zoom, m_rotPinch->scale()));
    // Small turns add up in m_pendingTurn, while zoom still applies on every call. For example,
    // 0.4 then 0.7 degrees are applied together as 1.1 on the second call.
    if (m_rotateFlag) m_pendingTurn += m_rotPinch->bearing();
    m_rotPinch->consume();
    if (std::fabs(m_pendingTurn) >= kLeastTurn) {
        // Fingers turning clockwise turn the map with them.
        camera.bearing = QIVCameraPosition::normalizeAngle(float(camera.bearing + m_pendingTurn));
        m_pendingTurn = 0.0;
    }
    m_map->moveByGesture(camera, QPointF(), m_rotPinch->center() * pixelRatio());
}

void MapGestureHandler::tiltMap() {
    stopMotion();
    if (!m_map->isReady() || !inProgress(m_doubleVerticalScroll)) return;
    qiv::CameraPosition camera = m_map->engineCamera();
    // Tilt is clamped to 0 through kMaxViewingAngle and pivots on the surface centre.
    camera.tilt = std::clamp(camera.tilt + m_doubleVerticalScroll->tiltAngle(), 0.0,
                             QIVCameraPosition::kMaxViewingAngle);
    m_doubleVerticalScroll->consume();
    m_map->moveByGesture(camera, QPointF(), centrePixels());
}

void MapGestureHandler::singleTap() {
    // A tap is reported only when it ends, and a long press once as it begins.
    if (m_singleTap->state() == State::Ended) emit tapped(m_singleTap->point());
}

void MapGestureHandler::longPress() {
    if (m_longPress->state() == State::Began) emit longPressed(m_longPress->point());
}
