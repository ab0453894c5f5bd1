#ifndef TOLKMAPS_QT_MAPCONTROLS_H
#define TOLKMAPS_QT_MAPCONTROLS_H

#include <QList>
#include <QObject>

class CompassImageView;
class IndoorFloorListView;
class MyLocationImageView;
class QIVMapView;
class QIVUISettings;
class ScaleBarView;

// The controls over a map view: the compass, the scale bar and the
// my-location button. It shows, hides, places and restyles them as the
// view's settings and padding say. GUI thread.
class MapControls : public QObject {
    Q_OBJECT

public:
    // Made with the view, before its first size: placed on resize.
    MapControls(QIVMapView* view, QIVUISettings* settings);

    // Places every control again (the view's size or padding changed).
    void place();
    // After a frame: the compass turns to the bearing (north is that many
    // degrees clockwise from up) and the scale bar measures the map.
    void follow(double bearing, double metresPerPoint);

    // Shows the floor picker with `floors` (empty: hides it) while the
    // settings want it.
    void showFloors(const QList<int>& floors, int selected);

    CompassImageView* compass() const { return m_compass; }
    IndoorFloorListView* floorPicker() const { return m_floorPicker; }
    ScaleBarView* scaleBar() const { return m_scaleBar; }
    MyLocationImageView* myLocationButton() const { return m_myLocationButton; }

private:
    void connectSettings();
    void placeCompass();
    void placeScaleBar();
    void placeMyLocationButton();
    void placeFloorPicker();
    void showFloorPicker();
    void showCompass();
    void showScaleBar();
    void showMyLocationButton();
    void applyButtonType();

    QIVMapView* m_view;
    QIVUISettings* m_settings;
    ScaleBarView* m_scaleBar;
    CompassImageView* m_compass;
    MyLocationImageView* m_myLocationButton;
    IndoorFloorListView* m_floorPicker;
};

#endif
