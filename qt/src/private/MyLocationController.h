#ifndef TOLKMAPS_QT_MYLOCATIONCONTROLLER_H
#define TOLKMAPS_QT_MYLOCATIONCONTROLLER_H

#include <QGeoPositionInfo>
#include <QObject>
#include <optional>

#include "MyLocationManager.h"

class MapControls;
class QIVMapView;
class QIVMapViewPrivate;

// The device's position on a map view: whether it is shown, the dot and
// its accuracy circle, following it with the camera (the my-location
// button) and turning the map with the heading (heading-up). Location
// updates run only while the position is shown. A gesture stops following
// and heading-up. GUI thread.
class MyLocationController : public QObject {
    Q_OBJECT

public:
    MyLocationController(QIVMapView* view, QIVMapViewPrivate* map, MapControls* controls);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setHeadingUp(bool headingUp);
    bool headingUp() const { return m_headingUp; }
    bool isFollowing() const { return m_following; }
    const QGeoPositionInfo& location() const { return m_location; }
    MyLocationManager& manager() { return m_manager; }

    // The my-location button's tap: follow the position when it is shown.
    void buttonTapped();
    // The user moved the map: it no longer follows or turns.
    void userMoved();
    // Draws the dot where the camera now puts the position.
    void refreshDot();

private:
    void locationUpdated(const QGeoPositionInfo& location);
    void headingUpdated(double degrees);
    void moveToLocation();
    void setFollowing(bool following);

    QIVMapView* m_view;
    QIVMapViewPrivate* m_map;
    MapControls* m_controls;
    MyLocationManager m_manager;
    QGeoPositionInfo m_location;
    std::optional<double> m_heading;
    bool m_enabled = false;
    bool m_headingUp = false;
    bool m_following = false;
};

#endif
