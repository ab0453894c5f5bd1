#ifndef TOLKMAPS_QT_QIVMAPVIEWPRIVATE_H
#define TOLKMAPS_QT_QIVMAPVIEWPRIVATE_H

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "MapController.h"
#include "MapSurface.h"

namespace qiv {
class VeltarEngine;
}
class MapControls;
class MyLocationController;
class QIVUISettings;
class OverlayBridge;
class QIVMapView;
class QIVMapViewDelegate;

// What QIVMapView adds to the shared map controller: the engine's GL life
// in the widget's context, the frame loop of a QOpenGLWidget, the controls,
// the device's position, overlays and indoor floors. GUI thread; every
// engine call that touches GL runs with the view's context current.
class QIVMapViewPrivate : public QObject, public MapSurface {
    Q_OBJECT

public:
    QIVMapViewPrivate(QIVMapView* view, const QIVCameraPosition& camera);
    ~QIVMapViewPrivate() override;

    // Lifecycle: the kit's start-up, the GL context coming and going.
    void glInitialized();
    void releaseGL();
    void shutdown();

    // One frame (from paintGL), and what follows once it is on screen.
    void paint();
    void frameSwapped();

    // The camera, gestures and frames' logic shared with Qt Quick.
    MapController& map() { return m_map; }
    const MapController& map() const { return m_map; }
    MapGestureHandler* gestures() const { return m_map.gestures(); }
    void followCamera(const QIVCameraPosition& camera, double seconds = 0.0) {
        m_map.followCamera(camera, seconds);
    }
    void stopGestureMotion() { m_map.stopGestureMotion(); }
    bool isReady() const { return m_map.isReady(); }
    // Null until the map is ready.
    qiv::VeltarEngine* engine() const { return m_map.engine(); }

    // The controls, their settings and the device's position.
    QIVUISettings* settings() const { return m_settings; }
    MapControls* controls() const { return m_controls; }
    MyLocationController* location() const { return m_location; }
    // The map turns north (the compass's tap); heading-up ends.
    void northReset();

    QIVMapViewDelegate* m_delegate = nullptr;

    void setOverlayRegionsVisible(bool visible);
    // Empties the engine's memory caches, with the GL context current.
    void releaseMemory();
    // Indoor floors: the focused buildings' floor values (ascending, empty
    // when none is focused) and the selected floor, as the engine last
    // reported them; choosing a floor redraws the map with it.
    const QList<int>& floors() const { return m_floors; }
    int selectedFloor() const { return m_selectedFloor; }
    void selectFloor(int floor);
    // The overlays and markers the view shows: the controller's.
    OverlayBridge* m_overlays;

    // MapSurface: the widget.
    QSizeF pointSize() const override;
    double pixelRatio() const override;
    double refreshRate() const override;
    void scheduleFrame() override;

private:
    void connectController();
    void connectSettings();
    // The controls and the position follow the frame just shown.
    void followFrame();
    void createEngine();
    void destroyEngine();
    void reportOutOfArea();
    void reportFloors(const std::vector<int>& floors, int selectedFloor);

    QIVMapView* q;
    MapController m_map;
    std::unique_ptr<qiv::VeltarEngine> m_engine;
    QIVUISettings* m_settings;
    MapControls* m_controls;
    MyLocationController* m_location;
    bool m_glReady = false;
    int m_lastResult = 0;
    double m_lastFrameMilliseconds = 0.0;
    // A frame was drawn since the last swap.
    bool m_framePainted = false;
    bool m_overlayRegionsVisible = false;
    QList<int> m_floors;
    int m_selectedFloor = 0;
};

#endif
