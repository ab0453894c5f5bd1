#ifndef TOLKMAPS_QT_MYLOCATIONCONTROLLER_H
#define TOLKMAPS_QT_MYLOCATIONCONTROLLER_H

#include <QGeoPositionInfo>
#include <QObject>
#include <optional>

#include "MyLocationIcon.h"
#include "MyLocationManager.h"

namespace qiv {
class UserDataController;
}
class MapControls;
class QIVMapView;
class QIVMapViewPrivate;

// The device's position on a map view: whether it is shown, the engine's
// icon (dot and heading wedge) and accuracy circle on the ground, following
// it with the camera (the my-location button), at once or animated, and
// turning the map with the heading (heading-up). Location updates run only
// while the position is shown. A gesture stops following and heading-up;
// a long press, the button's tap and turning the position off end
// heading-up. GUI thread.
class MyLocationController : public QObject {
    Q_OBJECT

public:
    // The accuracy circle's fill (red, green, blue, alpha 0 .. 255).
    static constexpr float kAccuracyColour[4] = {207.0f, 223.0f, 255.0f, 70.0f};

    MyLocationController(QIVMapView* view, QIVMapViewPrivate* map, MapControls* controls);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setHeadingUp(bool headingUp);
    bool headingUp() const { return m_headingUp; }
    bool isFollowing() const { return m_following; }
    // Following moves the camera in a flight of `seconds` when `animate`
    // (heading-up moves it at once).
    void setAnimateFollow(bool animate, double seconds);
    const QGeoPositionInfo& location() const { return m_location; }
    MyLocationManager& manager() { return m_manager; }

    // The my-location button's tap: follow the position when it is shown.
    void buttonTapped();
    // The user moved the map: it no longer follows or turns.
    void userMoved();

private:
    void connectMap();
    void locationUpdated(const QGeoPositionInfo& location);
    void headingUpdated(double degrees);
    void moveToLocation();
    void setFollowing(bool following);
    void endHeadingUp();
    // The dot of the image set, or the application's marker.
    void loadDot();
    // The engine's icon and circle are shown while the position is and the
    // settings show the button.
    bool isShown() const;
    // Hands the engine what it draws: visibility, image, colour, position.
    void showInEngine();
    void placeInEngine();
    void turnInEngine();
    void iconToEngine();
    // Degrees clockwise from up on the screen that the wedge points.
    double iconBearing() const;
    // Null until the map is ready.
    qiv::UserDataController* engineObjects() const;

    QIVMapView* m_view;
    QIVMapViewPrivate* m_map;
    MapControls* m_controls;
    MyLocationManager m_manager;
    MyLocationIcon m_icon;
    QGeoPositionInfo m_location;
    std::optional<double> m_heading;
    bool m_enabled = false;
    bool m_headingUp = false;
    bool m_following = false;
    // The image set's dot, not the application's marker.
    bool m_designDot = true;
    bool m_animateFollow = false;
    double m_followSeconds = 1.0;
};

#endif
