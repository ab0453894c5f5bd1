#ifndef TOLKMAPS_VIEWER_DEMOOBJECTS_H
#define TOLKMAPS_VIEWER_DEMOOBJECTS_H

#include <QList>
#include <QObject>

class QAction;
class QIVMapView;
class QIVOverlay;
class QMenu;

namespace tolkmaps::viewer {

// A layer of sample objects over West Oakland: a route, a block with a
// courtyard, a circle, an image on the ground, labels and markers with info
// windows. A menu shows or hides each kind, and outlines their hit areas.
class DemoObjects : public QObject {
    Q_OBJECT

public:
    DemoObjects(QIVMapView* map, QMenu* menu);

    // Shows every kind at once.
    void showAll();

private:
    // A kind of objects with its menu entry.
    void addKind(QMenu* menu, const QString& name, const QList<QIVOverlay*>& overlays);
    QList<QIVOverlay*> makeRoute();
    QList<QIVOverlay*> makeBlock();
    QList<QIVOverlay*> makeCircle();
    QList<QIVOverlay*> makeGroundImage();
    QList<QIVOverlay*> makeLabels();
    QList<QIVOverlay*> makeMarkers();

    QIVMapView* m_map;
    QList<QAction*> m_kinds;
};

}  // namespace tolkmaps::viewer

#endif
