// The controls over the QML module's MapView in a real Qt Quick window:
// placed and shown by the view layer's settings as the widget's are, the
// kit's compass turning the map north, an application's own compass
// standing in its place.
#include <gtest/gtest.h>

#include <QtQml/QQmlExtensionPlugin>

#include "QuickCompass.h"
#include "QuickMapTest.h"
#include "TouchDriver.h"

Q_IMPORT_QML_PLUGIN(TolkMapsPlugin)

namespace {

// The gaps between a control and the map's left, top, right and bottom edges.
QMarginsF gapsOf(const QQuickItem* control, const QQuickItem* map) {
    return QMarginsF(control->x(), control->y(), map->width() - control->x() - control->width(),
                     map->height() - control->y() - control->height());
}

bool kitCompassShows(const QIVQuickMapView* map) {
    for (QQuickItem* child : map->childItems()) {
        if (qobject_cast<QuickCompass*>(child) && child->isVisible()) return true;
    }
    return false;
}

}  // namespace

class MapControlItemViewTest : public QuickMapTest {
protected:
    QIVQuickMapView* readyMapWith(const QByteArray& body) {
        QIVQuickMapView* map = showQml("import QtQuick\nimport TolkMaps\nMapView { zoom: 14; bearing: 45\n" + body + "\n}");
        EXPECT_TRUE(map && waitForComplete(map)) << (map ? map->errorString().toStdString() : "no map");
        return map;
    }
};

// The compass stands at the settings' distance from their corner, moves
// and hides with them, and a tap on it turns the map north without the
// map seeing a tap.
TEST_F(MapControlItemViewTest, TheKitsCompassFollowsTheSettingsAndTurnsTheMapNorth) {
    QIVQuickMapView* map = readyMapWith("");
    ASSERT_TRUE(map);
    QQuickItem* compass = map->compass();
    ASSERT_TRUE(compass);
    EXPECT_TRUE(compass->isVisible());
    const QPointF pad = map->settings()->CompassButtonPad();
    QMarginsF gaps = gapsOf(compass, map);
    EXPECT_DOUBLE_EQ(gaps.right(), pad.x()) << "top right by default";
    EXPECT_DOUBLE_EQ(gaps.top(), pad.y());
    EXPECT_DOUBLE_EQ(compass->opacity(), 1.0) << "the map faces 45 degrees";

    map->settings()->setCompassButtonCorner(3);
    gaps = gapsOf(compass, map);
    EXPECT_DOUBLE_EQ(gaps.left(), pad.x()) << "bottom left";
    EXPECT_DOUBLE_EQ(gaps.bottom(), pad.y());
    map->settings()->setCompassButtonPad(QPointF(20, 40));
    gaps = gapsOf(compass, map);
    EXPECT_DOUBLE_EQ(gaps.left(), 20.0);
    EXPECT_DOUBLE_EQ(gaps.bottom(), 40.0);

    QSignalSpy mapTapped(map, &QIVQuickMapView::tapped);
    TouchDriver(m_view.get()).tap({compass->mapToScene(QPointF(compass->width() / 2, compass->height() / 2))});
    EXPECT_DOUBLE_EQ(map->bearing(), 0.0) << "the compass turns the map north";
    EXPECT_LT(compass->opacity(), 1.0) << "facing north, the compass rests see-through";
    QTest::qWait(300);
    EXPECT_EQ(mapTapped.count(), 0) << "the map saw the compass's tap";

    map->settings()->setCompassButton(false);
    EXPECT_FALSE(compass->isVisible());
}

// An item of the application's given as the compass stands where the
// settings put the compass, and the kit's is gone; null gives it back.
TEST_F(MapControlItemViewTest, AnApplicationsCompassTakesThePlaceOfTheKits) {
    QIVQuickMapView* map = readyMapWith("compass: Rectangle { objectName: \"own\"; width: 60; height: 24 }");
    ASSERT_TRUE(map);
    QQuickItem* own = map->compass();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->objectName(), QStringLiteral("own"));
    EXPECT_EQ(own->parentItem(), map);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(kitCompassShows(map));
    const QMarginsF gaps = gapsOf(own, map);
    EXPECT_DOUBLE_EQ(gaps.right(), map->settings()->CompassButtonPad().x());
    EXPECT_DOUBLE_EQ(gaps.top(), map->settings()->CompassButtonPad().y());

    map->settings()->setCompassButton(false);
    EXPECT_FALSE(own->isVisible()) << "the settings hide the application's compass too";
    map->settings()->setCompassButton(true);
    map->setCompass(nullptr);
    EXPECT_FALSE(own->isVisible());
    EXPECT_TRUE(kitCompassShows(map));
}
