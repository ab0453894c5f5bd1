/*
 * Builds the viewer's main window around one QIVMapView, which the initializer creates before any
 * build step, since every step wires to m_map. The constructor then builds the map area, tool bar,
 * place list, status bar and the Location and Indoor menus, and hands the map and fresh Objects
 * and Offline menus to DemoObjects and OfflineAreas. After that, the map's signals refill the
 * design box, the camera and frame labels and the credits. Menu actions, tool bar buttons and the
 * place list drive the map back. buildStatusBar runs before showCamera, which writes to
 * m_cameraText.
 */
#include "ViewerWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include "Attribution.h"
#include "DemoObjects.h"
#include "DemoPlace.h"
#include "OfflineAreas.h"
#include "QIVMapView.h"
#include "QIVUISettings.h"

namespace tolkmaps::viewer {

namespace {
// Length in seconds of every animated flight, to a listed place or to the post office.
constexpr double kFlightSeconds = 2.0;
constexpr int kPlaceListWidth = 200;
// Where the scale bar and the my-location button stand (points from the
// left, and above the credits).
constexpr double kControlInset = 30.0;
// With credits 20 points tall, showCredits sets the scale bar's pad to (30, 30) and the button's
// to (30, 70).
constexpr double kScaleBarLift = 10.0;
constexpr double kButtonLift = 50.0;
}  // namespace

ViewerWindow::ViewerWindow(const QIVCameraPosition& start, QWidget* parent)
    : QMainWindow(parent), m_map(new QIVMapView(start)) {
    setWindowTitle(tr("TolkMaps viewer"));
    setCentralWidget(buildMapArea());
    buildToolBar();
    buildPlaceList();
    buildStatusBar();
    buildLocationMenu();
    buildIndoorMenu();
    // The menu bar's order follows these calls: Location, Indoor, Objects, Offline.
    m_demoObjects = new DemoObjects(m_map, menuBar()->addMenu(tr("&Objects")));
    m_offlineAreas = new OfflineAreas(m_map, menuBar()->addMenu(tr("O&ffline")), this);
    // showDesigns also clears the "Connecting…" message once the designs arrive.
    connect(m_map, &QIVMapView::mapTypeListChanged, this, &ViewerWindow::showDesigns);
    connect(m_map, &QIVMapView::cameraChanged, this, &ViewerWindow::showCamera);
    connect(m_map, &QIVMapView::frameDrawn, this, &ViewerWindow::showFrame);
    connect(m_map, &QIVMapView::failed, this, [this](const QString& reason) {
        statusBar()->showMessage(tr("The map cannot be shown: %1").arg(reason));
    });
    // The credits follow what a complete frame shows.
    connect(m_map, &QIVMapView::frameComplete, this, &ViewerWindow::showCredits);
    // Fills the camera label for the start position at once, rather than waiting for the first
    // cameraChanged.
    showCamera();
}

// Map and label share grid cell (0, 0), so the label, added later, lies over the map. Being
// mouse-transparent, it lets clicks and drags through to the map. Zero margins keep the map flush
// with the window.
QWidget* ViewerWindow::buildMapArea() {
    // The attribution lies over the map's bottom-right corner.
    auto* area = new QWidget;
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_map, 0, 0);
    m_attribution = new QLabel;
    m_attribution->setStyleSheet(
        "QLabel { background: rgba(255, 255, 255, 190); color: #333; padding: 2px 6px; }");
    m_attribution->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_attribution, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    return area;
}

void ViewerWindow::showCredits() {
    m_attribution->setText(Attribution::text(*m_map));
    // The map's bottom-left controls stand above the credits, which may
    // reach across a narrow window.
    const double credits = m_attribution->sizeHint().height();
    // The pads are set again on each complete frame, so they track the credits' height whenever
    // the text changes.
    QIVUISettings* settings = m_map->settings();
    settings->setScaleBarPad(QPointF(kControlInset, kScaleBarLift + credits));
    settings->setMyLocationButtonPad(QPointF(kControlInset, kButtonLift + credits));
}

void ViewerWindow::buildToolBar() {
    QToolBar* bar = addToolBar(tr("Map"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(tr(" Design ")));
    m_designs = new QComboBox;
    m_designs->setMinimumContentsLength(8);
    bar->addWidget(m_designs);
    // textActivated fires only on a user's choice, not on showDesigns' setCurrentText, so
    // refilling the box does not set the map type again.
    connect(m_designs, &QComboBox::textActivated, m_map, &QIVMapView::setMapType);
    bar->addSeparator();
    // With m_map as context, these lambdas are disconnected if the map is destroyed.
    bar->addAction(tr("Zoom in"), m_map, [this] { m_map->moveCamera(QIVCameraUpdate::zoomIn()); });
    bar->addAction(tr("Zoom out"), m_map, [this] { m_map->moveCamera(QIVCameraUpdate::zoomOut()); });
    bar->addSeparator();
    bar->addAction(tr("Export PNG…"), this, &ViewerWindow::chooseExportFile);
}

void ViewerWindow::buildIndoorMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Indoor"));
    QIVUISettings* settings = m_map->settings();
    // Both check marks are read from the settings once here; nothing connects later settings
    // changes back to them.
    QAction* floors = menu->addAction(tr("Show floors"), settings, &QIVUISettings::setIndoorEnabled);
    floors->setCheckable(true);
    floors->setChecked(settings->indoorEnabled());
    QAction* picker = menu->addAction(tr("Floor picker"), settings, &QIVUISettings::setIndoorPicker);
    picker->setCheckable(true);
    picker->setChecked(settings->indoorPicker());
    menu->addAction(tr("Go to West Oakland's post office"), m_map, [this] {
        m_map->animateToCameraPosition(DemoPlace::named("West Oakland, post office").camera, kFlightSeconds);
    });
}

void ViewerWindow::buildLocationMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Location"));
    menu->addAction(tr("Replay NMEA log…"), this, &ViewerWindow::chooseNmeaFile);
    // The check state goes to setMyLocationEnabled, and the connection below returns the map's own
    // changes, such as replayNmea turning location on, to the check mark.
    m_showLocation =
        menu->addAction(tr("Show my location"), m_map, &QIVMapView::setMyLocationEnabled);
    m_showLocation->setCheckable(true);
    m_headingUp = menu->addAction(tr("Heading up"), m_map, &QIVMapView::setHeadingUp);
    m_headingUp->setCheckable(true);
    menu->addAction(tr("Follow my location"), m_map, &QIVMapView::followMyLocation);
    connect(m_map, &QIVMapView::myLocationEnabledChanged, m_showLocation, &QAction::setChecked);
    connect(m_map, &QIVMapView::headingUpChanged, m_headingUp, &QAction::setChecked);
}

void ViewerWindow::chooseNmeaFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Replay an NMEA log"), QString(),
                                                      tr("NMEA logs (*.nmea *.txt *.log)"));
    // An empty path means the dialog was cancelled, which brings no warning.
    if (!path.isEmpty() && !replayNmea(path)) {
        QMessageBox::warning(this, tr("Location"), tr("Cannot read %1").arg(path));
    }
}

bool ViewerWindow::replayNmea(const QString& path) {
    // Location is shown and followed only once the log is accepted; on failure, the map's location
    // state stays as it was.
    if (!m_map->replayNmeaLog(path)) return false;
    m_map->setMyLocationEnabled(true);
    m_map->followMyLocation();
    return true;
}

void ViewerWindow::buildPlaceList() {
    // A fixed tool bar in the left area serves as the side panel for the list.
    auto* dock = new QToolBar(tr("Places"));
    dock->setMovable(false);
    m_places = new QListWidget;
    m_places->setFixedWidth(kPlaceListWidth);
    // Items are added in DemoPlace::all() order, so a row index picks the same place in goToPlace.
    for (const DemoPlace& place : DemoPlace::all()) m_places->addItem(place.name);
    connect(m_places, &QListWidget::currentRowChanged, this, &ViewerWindow::goToPlace);
    dock->addWidget(m_places);
    addToolBar(Qt::LeftToolBarArea, dock);
}

void ViewerWindow::buildStatusBar() {
    m_cameraText = new QLabel;
    m_frameText = new QLabel;
    // Wide enough for the longest frame report, so that it never clips.
    m_frameText->setMinimumWidth(m_frameText->fontMetrics().horizontalAdvance(tr("frame 9999.9 ms (no service)")));
    statusBar()->addPermanentWidget(m_cameraText);
    statusBar()->addPermanentWidget(m_frameText);
    statusBar()->showMessage(tr("Connecting to the map service…"));
}

void ViewerWindow::showDesigns(const QStringList& designs) {
    m_designs->clear();
    m_designs->addItems(designs);
    m_designs->setCurrentText(m_map->mapType());
    statusBar()->clearMessage();
}

void ViewerWindow::showCamera() {
    const QIVCameraPosition camera = m_map->camera();
    // For example: "37.80000, -122.30000   zoom 15.00   bearing 0°   tilt 45°", with five decimals
    // for the position, two for the zoom and whole degrees for the angles.
    m_cameraText->setText(tr("%1, %2   zoom %3   bearing %4°   tilt %5°")
                              .arg(camera.target().latitude(), 0, 'f', 5)
                              .arg(camera.target().longitude(), 0, 'f', 5)
                              .arg(double(camera.zoom()), 0, 'f', 2)
                              .arg(camera.bearing(), 0, 'f', 0)
                              .arg(camera.viewingAngle(), 0, 'f', 0));
}

void ViewerWindow::showFrame(int result, double milliseconds) {
    // 0 gives "complete", 101 "loading", and any other result "no service".
    const QString state = result == 0 ? tr("complete") : result == 101 ? tr("loading") : tr("no service");
    m_frameText->setText(tr("frame %1 ms (%2)").arg(milliseconds, 0, 'f', 1).arg(state));
}

void ViewerWindow::goToPlace(int row) {
    // currentRowChanged reports -1 when no row is current, which this check ignores.
    if (row < 0 || row >= int(DemoPlace::all().size())) return;
    m_map->animateToCameraPosition(DemoPlace::all()[size_t(row)].camera, kFlightSeconds);
}

// Saved as PNG whatever the path's extension; false when the image cannot be written.
bool ViewerWindow::exportMap(const QString& path) { return m_map->grabFramebuffer().save(path, "PNG"); }

void ViewerWindow::chooseExportFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the map"), "map.png",
                                                      tr("PNG images (*.png)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (path.isEmpty()) return;
    if (!exportMap(path)) QMessageBox::warning(this, tr("Export"), tr("Cannot write %1").arg(path));
}

}  // namespace tolkmaps::viewer
