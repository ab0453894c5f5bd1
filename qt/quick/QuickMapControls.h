#ifndef TOLKMAPS_QUICK_QUICKMAPCONTROLS_H
#define TOLKMAPS_QUICK_QUICKMAPCONTROLS_H

#include <QObject>
#include <QPointer>

class MapController;
class QIVUISettings;
class QQuickItem;
class QuickCompass;

// The controls over a Qt Quick map, shown and placed by the view layer's
// own settings (QIVUISettings: whether each shows, its corner and its
// distance from it, inside the map's padding) as the widget's are. A
// control is the kit's item until the application gives its own, which
// then stands where the kit's would. So far: the compass. GUI thread.
class QuickMapControls : public QObject {
    Q_OBJECT

public:
    QuickMapControls(QQuickItem* map, MapController* controller);

    QIVUISettings* settings() const { return m_settings; }
    // The compass shown: the kit's, or the application's item (which the
    // map becomes the visual parent of). Null gives the kit's back.
    QQuickItem* compass() const;
    void setCompass(QQuickItem* compass);
    // Places and shows the controls for the map's size and padding.
    void place();
    // The camera turned: the kit's compass follows.
    void follow(double bearing);

signals:
    void compassChanged();

private:
    void connectSettings();
    void northUp();

    QQuickItem* m_map;
    MapController* m_controller;
    QIVUISettings* m_settings;
    QuickCompass* m_kitCompass;
    QPointer<QQuickItem> m_ownCompass;
};

#endif
