#ifndef TOLKMAPS_VIEWER_OFFLINEAREAS_H
#define TOLKMAPS_VIEWER_OFFLINEAREAS_H

#include <QObject>

class QDockWidget;
class QListWidget;
class QMainWindow;
class QMenu;
class QProgressBar;
class QIVMapView;
class QIVOfflineRegions;

namespace tolkmaps::viewer {

// The viewer's offline areas: "Save this area for offline" in its menu
// saves what the map shows, at the map's level and the next four (up to
// 17), and a panel shows the downloads' progress and the saved areas, with
// pause, resume and delete for the one chosen. The saved areas open once
// the kit has started, and unfinished downloads go on from there.
class OfflineAreas : public QObject {
    Q_OBJECT

public:
    // Fills `menu` and docks the panel on `window`'s right.
    OfflineAreas(QIVMapView* map, QMenu* menu, QMainWindow* window);

    // Saves the area in view; the region's id, or -1 (the reason is in the
    // status line) when the kit is not ready or the area is refused.
    qint64 saveVisibleArea();
    // The saved areas open (the kit had started).
    QIVOfflineRegions* regions() const { return m_regions; }
    QListWidget* list() const { return m_list; }
    QProgressBar* progress() const { return m_progress; }

    // The levels saved for a map at `zoom`: its whole level and the next
    // four, within 1..kDeepestLevel.
    static int firstLevel(double zoom);
    static int lastLevel(double zoom);
    static constexpr int kLevelsBelow = 4;
    static constexpr int kDeepestLevel = 17;

private:
    void open();
    void showRegions();
    void showProgress();
    void changeChosen(bool (QIVOfflineRegions::*change)(qint64));
    qint64 chosenId() const;
    void tell(const QString& message);

    QIVMapView* m_map;
    QMainWindow* m_window;
    QIVOfflineRegions* m_regions = nullptr;
    QListWidget* m_list = nullptr;
    QProgressBar* m_progress = nullptr;
    // The panel: hidden until an area is saved or one was saved before.
    QDockWidget* m_dock = nullptr;
};

}  // namespace tolkmaps::viewer

#endif
