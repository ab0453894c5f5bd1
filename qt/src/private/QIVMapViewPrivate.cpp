/*
 * Connects a QOpenGLWidget map view to the shared MapController: the constructor makes the
 * settings, controls and location objects, forwards the controller's signals to the view, and
 * wires settings and control taps to gestures, floors and the camera. The engine exists only while
 * both the GL context and the kit are ready; createEngine checks both, so whichever comes second
 * makes it, and destroyEngine runs on context loss or shutdown with the context current. paint
 * draws one frame or clears to grey; frameSwapped then places markers, emits frameDrawn and moves
 * the controls only when a frame was drawn since the last swap.
 */
#include "QIVMapViewPrivate.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>

#include "CompassImageView.h"
#include "EngineCallbackRouter.h"
#include "EngineSetup.h"
#include "IndoorFloorListView.h"
#include "MapControls.h"
#include "MapGestureHandler.h"
#include "MyLocationController.h"
#include "MyLocationImageView.h"
#include "OverlayBridge.h"
#include "QIVMapView.h"
#include "QIVUISettings.h"
#include "VeltarEngine.h"

namespace {

// Drawn until the map is ready: a neutral paper grey.
constexpr float kWaitingGrey = 0.93f;

}  // namespace

QIVMapViewPrivate::QIVMapViewPrivate(QIVMapView* view, const QIVCameraPosition& camera)
    : q(view),
      m_map(this, camera),
      m_settings(new QIVUISettings(view)),
      m_controls(new MapControls(view, m_settings)),
      m_location(new MyLocationController(view, this, m_controls)) {
    m_overlays = &m_map.overlays();
    connectController();
    connectSettings();
}

void QIVMapViewPrivate::connectController() {
    MapController* map = &m_map;
    // The view's signals are the controller's, passed through unchanged.
    connect(map, &MapController::cameraChanged, q, &QIVMapView::cameraChanged);
    connect(map, &MapController::zoomLimitsChanged, q, &QIVMapView::zoomLimitsChanged);
    connect(map, &MapController::paddingChanged, q, &QIVMapView::paddingChanged);
    connect(map, &MapController::mapTypeChanged, q, &QIVMapView::mapTypeChanged);
    connect(map, &MapController::mapTypeListChanged, q, &QIVMapView::mapTypeListChanged);
    connect(map, &MapController::movableRegionChanged, q, &QIVMapView::movableRegionChanged);
    connect(map, &MapController::readyChanged, q, &QIVMapView::readyChanged);
    connect(map, &MapController::animatingChanged, q, &QIVMapView::animatingChanged);
    connect(map, &MapController::failed, q, &QIVMapView::failed);
    connect(map, &MapController::willMove, q, &QIVMapView::willMove);
    connect(map, &MapController::didChangeCameraPosition, q, &QIVMapView::didChangeCameraPosition);
    connect(map, &MapController::frameComplete, q, &QIVMapView::frameComplete);
    connect(map, &MapController::idleAtCameraPosition, q, &QIVMapView::idleAtCameraPosition);
    connect(map, &MapController::userMoved, m_location, &MyLocationController::userMoved);
    // Before GL is ready the start is ignored; glInitialized makes the engine later. Otherwise the
    // context is made current because making the engine touches GL.
    connect(map, &MapController::kitStarted, this, [this] {
        if (!m_glReady) return;
        q->makeCurrent();
        createEngine();
        q->doneCurrent();
    });
}

void QIVMapViewPrivate::connectSettings() {
    MapGestureHandler* gestures = m_map.gestures();
    connect(m_settings, &QIVUISettings::scrollGesturesChanged, gestures,
            &MapGestureHandler::setScrollEnabled);
    connect(m_settings, &QIVUISettings::zoomGesturesChanged, gestures,
            &MapGestureHandler::setZoomEnabled);
    connect(m_settings, &QIVUISettings::tiltGesturesChanged, gestures,
            &MapGestureHandler::setTiltEnabled);
    connect(m_settings, &QIVUISettings::rotateGesturesChanged, gestures,
            &MapGestureHandler::setRotateEnabled);
    connect(m_settings, &QIVUISettings::indoorEnabledChanged, this, [this](bool enabled) {
        // Without an engine nothing is lost: createEngine reads the setting.
        if (!m_engine) return;
        m_engine->setIndoorEnabled(enabled);
        m_map.requestFrame();
    });
    connect(m_controls->floorPicker(), &IndoorFloorListView::floorChosen, this, &QIVMapViewPrivate::selectFloor);
    connect(m_controls->compass(), &TappableControl::tapped, this, &QIVMapViewPrivate::northReset);
    connect(m_controls->myLocationButton(), &TappableControl::tapped, m_location,
            &MyLocationController::buttonTapped);
}

QIVMapViewPrivate::~QIVMapViewPrivate() = default;

QSizeF QIVMapViewPrivate::pointSize() const { return q->size(); }

double QIVMapViewPrivate::pixelRatio() const { return q->devicePixelRatioF(); }

double QIVMapViewPrivate::refreshRate() const {
    const QScreen* screen = q->screen();
    // Falls back to 60 Hz with no screen or a refresh rate of zero or less.
    return screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
}

void QIVMapViewPrivate::scheduleFrame() { q->update(); }

void QIVMapViewPrivate::glInitialized() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // A desktop GL context, or ES below 2.0, fails the map and makes no engine.
    if (!context || !context->isOpenGLES() || context->format().majorVersion() < 2) {
        m_map.fail(QStringLiteral("no OpenGL ES 2.0 context"));
        return;
    }
    // A context can go (the widget moves to another window): the engine's
    // GL state goes with it and is made again in the next context.
    connect(context, &QOpenGLContext::aboutToBeDestroyed, this, &QIVMapViewPrivate::releaseGL,
            Qt::UniqueConnection);
    m_glReady = true;
    createEngine();
}

void QIVMapViewPrivate::releaseGL() {
    // The animation stops before the engine it drives is destroyed.
    m_map.cancelAnimation();
    q->makeCurrent();
    destroyEngine();
    q->doneCurrent();
    // Cleared last, so a kit start before the next context makes no engine.
    m_glReady = false;
}

void QIVMapViewPrivate::shutdown() {
    // The view is going: no overlay keeps it.
    m_overlays->releaseAll();
    q->makeCurrent();
    destroyEngine();
    q->doneCurrent();
}

void QIVMapViewPrivate::createEngine() {
    // Returns at once if the engine exists, GL is not ready or the kit is not ready, so calling it
    // twice is harmless.
    if (m_engine || !m_glReady || !m_map.isKitReady()) return;
    EngineSetup::Result made = EngineSetup::make(m_map.engineId(), m_map.mapType());
    if (!made.engine) {
        m_map.fail(QStringLiteral("the map could not start (status %1)").arg(made.status));
        return;
    }
    m_engine = std::move(made.engine);
    EngineCallbackRouter::add(
        m_map.engineId(), this, [this] { reportOutOfArea(); },
        [this](const std::vector<int>& floors, int selected) { reportFloors(floors, selected); });
    // Order: the engine is set up and handed to the controller, the overlays go in, and only then
    // is the map announced ready.
    m_engine->setIndoorEnabled(m_settings->indoorEnabled());
    m_map.attachEngine(m_engine.get(), made.mapTypes, made.mapType);
    // A region visibility set while there was no engine is applied here.
    m_engine->setUserObjectRegionVisible(m_overlayRegionsVisible);
    m_overlays->engineCreated();
    m_map.announceReady();
}

void QIVMapViewPrivate::destroyEngine() {
    if (!m_engine) return;
    // Callbacks are removed while the engine still exists.
    EngineCallbackRouter::remove(m_map.engineId());
    m_map.detachEngine();
    m_engine.reset();
    // Reports no floors, keeping the selected one, so the picker and listeners clear.
    if (!m_floors.isEmpty()) reportFloors({}, m_selectedFloor);
}

void QIVMapViewPrivate::paint() {
    m_map.frameStarted();
    // Without an engine m_framePainted stays false, so the next swap does nothing.
    if (!m_engine) {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(kWaitingGrey, kWaitingGrey, kWaitingGrey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    m_map.followSurface();
    QElapsedTimer clock;
    clock.start();
    m_lastResult = m_engine->drawMap();
    // Nanoseconds to milliseconds: 16,500,000 ns is 16.5 ms.
    m_lastFrameMilliseconds = clock.nsecsElapsed() / 1e6;
    m_framePainted = true;
}

void QIVMapViewPrivate::frameSwapped() {
    // The window is composed again for its other widgets too: only a swap
    // that shows a new frame counts.
    if (!m_engine || !m_framePainted) return;
    // Reset so that a later swap with no new paint is ignored.
    m_framePainted = false;
    // Markers are placed after the frame is shown, so they follow the camera just drawn.
    m_overlays->placeMarkers();
    emit q->frameDrawn(m_lastResult, m_lastFrameMilliseconds);
    followFrame();
    m_map.frameShown(m_lastResult);
}

void QIVMapViewPrivate::followFrame() {
    m_controls->follow(m_map.camera().bearing(), m_map.metresPerPoint());
}

void QIVMapViewPrivate::setOverlayRegionsVisible(bool visible) {
    m_overlayRegionsVisible = visible;
    // Remembered for an engine made later.
    if (m_engine) m_engine->setUserObjectRegionVisible(visible);
    q->update();
}

void QIVMapViewPrivate::releaseMemory() {
    if (!m_engine) return;
    // Clearing caches is a GL call, so the context must be current.
    q->makeCurrent();
    m_engine->clearMemoryCache();
    q->doneCurrent();
    m_map.requestFrame();
}

void QIVMapViewPrivate::northReset() {
    m_location->setHeadingUp(false);
    // Only the bearing changes; target, zoom and viewing angle stay.
    QIVCameraPosition camera = m_map.camera();
    camera.setBearing(0.0);
    m_map.followCamera(camera);
}

void QIVMapViewPrivate::reportOutOfArea() { emit q->onOutofArea(m_map.camera()); }

void QIVMapViewPrivate::reportFloors(const std::vector<int>& floors, int selectedFloor) {
    m_floors = QList<int>(floors.begin(), floors.end());
    m_selectedFloor = selectedFloor;
    m_controls->showFloors(m_floors, m_selectedFloor);
    emit q->floorLevelChanged(m_floors, m_selectedFloor);
}

void QIVMapViewPrivate::selectFloor(int floor) {
    // Without an engine a chosen floor is ignored and the picker is not changed.
    if (!m_engine) return;
    m_engine->selectLayer(floor);
    m_controls->floorPicker()->markSelected(floor);
    m_map.requestFrame();
}
