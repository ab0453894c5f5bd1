#ifndef TOLKMAPS_VIEWER_VIEWERWINDOW_H
#define TOLKMAPS_VIEWER_VIEWERWINDOW_H

#include <QMainWindow>

#include "QIVCameraPosition.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QIVMapView;

namespace tolkmaps::viewer {

class DemoObjects;
class OfflineAreas;

// The viewer's window: the map, a design-set switch and a PNG export in the
// tool bar, the device's position (a replayed NMEA log) in the Location
// menu, the demo places on the side, offline areas in their menu and panel,
// the camera and the frame time in the status line and the data sources'
// attribution in the map's corner.
class ViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ViewerWindow(const QIVCameraPosition& start, QWidget* parent = nullptr);

    QIVMapView* map() const { return m_map; }
    // The sample objects over West Oakland, with their menu.
    DemoObjects* demoObjects() const { return m_demoObjects; }
    // The saved offline areas, with their menu and panel.
    OfflineAreas* offlineAreas() const { return m_offlineAreas; }
    // Writes what the map shows to a PNG file; false when it cannot.
    bool exportMap(const QString& path);
    // Shows the position an NMEA log replays and follows it; false when the
    // log cannot be read.
    bool replayNmea(const QString& path);

private:
    QWidget* buildMapArea();
    void buildToolBar();
    void buildPlaceList();
    void buildStatusBar();
    void buildLocationMenu();
    void buildIndoorMenu();
    void chooseNmeaFile();
    void showDesigns(const QStringList& designs);
    void showCamera();
    void showFrame(int result, double milliseconds);
    void showCredits();
    void chooseExportFile();
    void goToPlace(int row);

    QIVMapView* m_map = nullptr;
    QComboBox* m_designs = nullptr;
    QListWidget* m_places = nullptr;
    QLabel* m_cameraText = nullptr;
    QLabel* m_frameText = nullptr;
    QLabel* m_attribution = nullptr;
    QAction* m_showLocation = nullptr;
    QAction* m_headingUp = nullptr;
    DemoObjects* m_demoObjects = nullptr;
    OfflineAreas* m_offlineAreas = nullptr;
};

}  // namespace tolkmaps::viewer

#endif
