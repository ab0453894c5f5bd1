/*
 * Adds offline-area controls to the viewer window. These are a menu entry that saves the region in
 * view, and a docked panel with a progress bar, a list of saved regions, and pause, resume,
 * refresh and delete actions for the selected row. The QIVOfflineRegions object is created only
 * once the kit's service has started, either at once or on startupFinished. Until then saving only
 * reports that the service has not answered, and the panel's actions do nothing. Every change and
 * progress signal from the regions rebuilds the whole list and the bar.
 */
#include "OfflineAreas.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "QIVMapView.h"
#include "QIVOfflineRegions.h"
#include "QIVProjection.h"
#include "QIVServices.h"

namespace tolkmaps::viewer {

namespace {
constexpr int kPanelWidth = 260;
constexpr double kMegabyte = 1024.0 * 1024.0;
}  // namespace

// The window is the QObject parent, which ties this object's lifetime to it.
OfflineAreas::OfflineAreas(QIVMapView* map, QMenu* menu, QMainWindow* window)
    : QObject(window), m_map(map), m_window(window) {
    // The entry exists before the regions do; saveVisibleArea checks for them.
    menu->addAction(tr("Save this area for offline"), this, [this] { saveVisibleArea(); });

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    m_progress = new QProgressBar;
    m_progress->setFormat(tr("%v of %m tiles"));
    // A range of 0..0 would show Qt's busy indicator, so the bar starts at 0..1.
    m_progress->setRange(0, 1);
    m_list = new QListWidget;
    auto* actions = new QToolBar;
    // Each action passes a QIVOfflineRegions member that takes a region id and returns whether it
    // applied.
    actions->addAction(tr("Pause"), this, [this] { changeChosen(&QIVOfflineRegions::pause); });
    actions->addAction(tr("Resume"), this, [this] { changeChosen(&QIVOfflineRegions::resume); });
    actions->addAction(tr("Refresh"), this, [this] { changeChosen(&QIVOfflineRegions::refresh); });
    actions->addAction(tr("Delete"), this, [this] { changeChosen(&QIVOfflineRegions::remove); });
    layout->addWidget(m_progress);
    layout->addWidget(m_list);
    layout->addWidget(actions);
    m_dock = new QDockWidget(tr("Offline areas"));
    m_dock->setWidget(panel);
    m_dock->setMinimumWidth(kPanelWidth);
    window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    // The panel stays hidden until open() finds earlier regions or a save succeeds; the toggle
    // action added next lets the user show it at any time.
    m_dock->hide();
    menu->addAction(m_dock->toggleViewAction());

    // If startup reports failure, open() is never called and m_regions stays null.
    if (QIVServices::isInitialized()) {
        open();
    } else {
        connect(QIVServices::sharedService(), &QIVServices::startupFinished, this, [this](bool ok) {
            if (ok) open();
        });
    }
}

void OfflineAreas::open() {
    // Guards against building a second regions object.
    if (m_regions) return;
    m_regions = new QIVOfflineRegions(this);
    connect(m_regions, &QIVOfflineRegions::regionsChanged, this, &OfflineAreas::showRegions);
    connect(m_regions, &QIVOfflineRegions::progressChanged, this, &OfflineAreas::showRegions);
    connect(m_regions, &QIVOfflineRegions::errorOccurred, this,
            [this](qint64, const QString& message) { tell(message); });
    showRegions();
    // Shows the panel at once when regions saved in earlier runs exist.
    if (!m_regions->regionIds().isEmpty()) m_dock->show();
}

int OfflineAreas::firstLevel(double zoom) {
    // Floors the zoom, then clamps the result: 15.7 gives 15, 0.4 gives 1 and 19 gives 17.
    return std::clamp(static_cast<int>(std::floor(zoom)), 1, kDeepestLevel);
}

int OfflineAreas::lastLevel(double zoom) {
    // Adds kLevelsBelow to the first level but never passes kDeepestLevel: zoom 12.3 saves 12..16,
    // and zoom 15 saves 15..17.
    return std::min(firstLevel(zoom) + kLevelsBelow, kDeepestLevel);
}

qint64 OfflineAreas::saveVisibleArea() {
    if (!m_regions || !m_regions->isReady()) {
        tell(tr("Offline areas need the map service; it has not answered yet."));
        return -1;
    }
    const QIVProjection projection = m_map->projection();
    // The area runs from the view's top-left pixel to its bottom-right pixel, both converted to
    // coordinates.
    const QIVCoordinateBounds area(
        projection.coordinateForPoints(QPointF(0, 0)),
        projection.coordinateForPoints(QPointF(m_map->width(), m_map->height())));
    const double zoom = m_map->camera().zoom();
    const int first = firstLevel(zoom);
    const int last = lastLevel(zoom);
    // A map at -34.89, -56.17 and zoom 13 is named "-34.890, -56.170 (levels 13-17)".
    const QString name = tr("%1, %2 (levels %3-%4)")
                             .arg(m_map->camera().target().latitude(), 0, 'f', 3)
                             .arg(m_map->camera().target().longitude(), 0, 'f', 3)
                             .arg(first)
                             .arg(last);
    // Both estimates are taken before saving and serve only the status message.
    const quint64 tiles = m_regions->estimateTiles(area, first, last);
    const quint64 bytes = m_regions->estimateBytes(area, first, last);
    const qint64 id = m_regions->saveRegion(name, area, first, last, m_map->mapType());
    // A refused save returns its negative id unchanged, leaving the panel as it was and setting no
    // message here.
    if (id < 0) return id;
    m_dock->show();
    // Divides by 1024², so 52428800 bytes show as "50.0 MB".
    tell(tr("Saving %1 tiles (about %2 MB) for offline use").arg(tiles).arg(bytes / kMegabyte, 0, 'f', 1));
    return id;
}

void OfflineAreas::showRegions() {
    // The selected id is kept before clearing and selected again after the rebuild; if that region
    // is gone, no row is selected.
    const qint64 chosen = chosenId();
    m_list->clear();
    // m_regions is dereferenced here, so this runs only after open() has created it.
    for (qint64 id : m_regions->regionIds()) {
        const QVariantMap region = m_regions->region(id);
        auto* item = new QListWidgetItem(
            tr("%1\n%2: %3 of %4 tiles, %5 MB")
                .arg(region.value("name").toString(), region.value("state").toString())
                .arg(region.value("tilesDone").toULongLong())
                .arg(region.value("tilesTotal").toULongLong())
                .arg(region.value("bytes").toULongLong() / kMegabyte, 0, 'f', 1));
        // chosenId reads the region id back from this role.
        item->setData(Qt::UserRole, id);
        m_list->addItem(item);
        if (id == chosen) m_list->setCurrentItem(item);
    }
    showProgress();
}

void OfflineAreas::showProgress() {
    // Tiles of large areas pass an int: the bar counts in thousandths.
    const quint64 total = m_regions->tilesTotal();
    const quint64 done = m_regions->tilesDone();
    // 3000000000 tiles exceed INT_MAX (2147483647), so the range becomes 0..1000. Then 1500000000
    // done shows as 500, printed as "50%".
    const bool fits = total <= static_cast<quint64>(std::numeric_limits<int>::max());
    m_progress->setRange(0, total == 0 ? 1 : fits ? static_cast<int>(total) : 1000);
    // With no tiles at all, the bar reads 0 of 0..1 and says "No saved areas".
    m_progress->setValue(total == 0 ? 0
                         : fits     ? static_cast<int>(done)
                                    : static_cast<int>(done * 1000 / total));
    m_progress->setFormat(total == 0 ? tr("No saved areas")
                          : fits     ? tr("%v of %m tiles")
                                     : tr("%p%"));
}

qint64 OfflineAreas::chosenId() const {
    const QListWidgetItem* item = m_list->currentItem();
    // Gives -1 when no row is selected, which changeChosen treats as nothing to do.
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

void OfflineAreas::changeChosen(bool (QIVOfflineRegions::*change)(qint64)) {
    const qint64 id = chosenId();
    if (!m_regions || id < 0) return;
    // A refusal gets a generic message, and the list is rebuilt in either case.
    if (!(m_regions->*change)(id)) tell(tr("That does not apply to this area now."));
    showRegions();
}

void OfflineAreas::tell(const QString& message) {
    // Without a timeout, the message stays until another replaces it.
    m_window->statusBar()->showMessage(message);
}

}  // namespace tolkmaps::viewer
