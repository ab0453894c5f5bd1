// The controls over a real map view: where they stand, what the compass
// and the scale bar show, and how the settings switch them.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "CompassImageView.h"
#include "MapViewTest.h"
#include "MyLocationImageView.h"
#include "QIVUISettings.h"
#include "ScaleBarView.h"
#include "TouchDriver.h"

namespace {
const QIVCameraPosition kMontevideo = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);
}  // namespace

class MapControlsViewTest : public MapViewTest {
protected:
    // EXPECT rather than ASSERT, so a map that never completes still prints its error string and
    // is returned to the test.
    QIVMapView* readyMap(const QIVCameraPosition& camera = kMontevideo) {
        QIVMapView* map = showMap(camera);
        EXPECT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
        return map;
    }
    // Each lookup returns the first control of that type among the map's children, or null if none
    // exists.
    static CompassImageView* compass(QIVMapView* map) {
        return map->findChild<CompassImageView*>();
    }
    static ScaleBarView* scaleBar(QIVMapView* map) { return map->findChild<ScaleBarView*>(); }
    static MyLocationImageView* button(QIVMapView* map) {
        return map->findChild<MyLocationImageView*>();
    }
};

TEST_F(MapControlsViewTest, ControlsStandInTheirCornersAndMoveWithThePadding) {
    QIVMapView* map = readyMap();
    const int w = map->width();
    const int h = map->height();
    // QRect's right and bottom edges are left + width - 1 and top + height - 1, hence the -1.
    // Margins: compass 10 from the top and right; scale bar 30 from the left and 10 from the
    // bottom; button 30 from the left and 50 from the bottom.
    EXPECT_EQ(compass(map)->geometry().topRight(), QPoint(w - 10 - 1, 10));
    EXPECT_EQ(scaleBar(map)->geometry().bottomLeft(), QPoint(30, h - 10 - 1));
    EXPECT_EQ(button(map)->geometry().bottomLeft(), QPoint(30, h - 50 - 1));

    // Margins are left 20, top 15, right 25, bottom 30, and each control moves in by the padding
    // on its own sides.
    map->setPadding(QMarginsF(20, 15, 25, 30));
    EXPECT_EQ(compass(map)->geometry().topRight(), QPoint(w - 10 - 25 - 1, 10 + 15));
    EXPECT_EQ(scaleBar(map)->geometry().bottomLeft(), QPoint(30 + 20, h - 10 - 30 - 1));
    EXPECT_EQ(button(map)->geometry().bottomLeft(), QPoint(30 + 20, h - 50 - 30 - 1));

    // Another corner, and a corner number outside 0 .. 3: the top left
    // without the padding.
    map->settings()->setCompassButtonCorner(2);
    // Corner 2 puts the compass at the bottom right, still inside the padding.
    EXPECT_EQ(compass(map)->geometry().bottomRight(), QPoint(w - 10 - 25 - 1, h - 10 - 30 - 1));
    map->settings()->setCompassButtonCorner(5);
    EXPECT_EQ(compass(map)->pos(), QPoint(10, 10));
}

TEST_F(MapControlsViewTest, CompassShowsWhenTheMapTurnsAndATapTurnsItNorth) {
    QIVMapView* map = readyMap();
    CompassImageView* needle = compass(map);
    EXPECT_DOUBLE_EQ(needle->alpha(), CompassImageView::kRestingAlpha);

    map->setCamera(QIVCameraPosition(kMontevideo.target(), kMontevideo.zoom(), 40.0, 0.0));
    ASSERT_TRUE(waitForComplete(map));
    // Once the map is turned to 40 degrees the compass is fully opaque and its needle follows the
    // bearing exactly.
    EXPECT_DOUBLE_EQ(needle->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(needle->angle(), 40.0);

    QSignalSpy mapTaps(map, &QIVMapView::didTapAtCoordinate);
    // The tap point is in the compass's own coordinates. The bearing is checked straight after the
    // tap, so turning back to north must take effect at once.
    TouchDriver(needle).tap({QPointF(20, 20)});
    EXPECT_DOUBLE_EQ(map->camera().bearing(), 0.0);
    EXPECT_EQ(mapTaps.count(), 0) << "the map saw a touch on the compass";
    QTest::qWait(CompassImageView::kFadeMs + 300);
    EXPECT_DOUBLE_EQ(needle->alpha(), CompassImageView::kRestingAlpha);

    // Switched off it is gone; back on it stands where it stood.
    const QPoint place = needle->pos();
    map->settings()->setCompassButton(false);
    EXPECT_FALSE(needle->isVisible());
    map->settings()->setCompassButton(true);
    EXPECT_TRUE(needle->isVisible());
    EXPECT_EQ(needle->pos(), place);
}

TEST_F(MapControlsViewTest, ScaleBarShowsTheRoundDistanceItsBarCovers) {
    struct Case {
        double latitude;
        double longitude;
        float zoom;
    };
    // The cases mix southern and northern latitudes, a near-equator point, a fractional zoom and a
    // very low zoom, so the scale bar lands on many different table rows.
    const Case cases[] = {{-34.906, -56.20, 14},
                          {-34.906, -56.20, 16.5f},
                          {51.128, 71.43, 15},
                          {0.5, 10.0, 9},
                          {35.0, 10.0, 4}};
    const std::pair<double, const char*> table[] = {
        {5, "5m"},           {10, "10m"},        {20, "20m"},       {50, "50m"},
        {100, "100m"},       {200, "200m"},      {500, "500m"},     {1000, "1km"},
        {2000, "2km"},       {5000, "5km"},      {10000, "10km"},   {20000, "20km"},
        {50000, "50km"},     {100000, "100km"},  {200000, "200km"}, {500000, "500km"},
        {1000000, "1000km"}, {2000000, "2000km"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        QIVMapView* map =
            readyMap(QIVCameraPosition::cameraWithLatitude(c.latitude, c.longitude, c.zoom));
        // The ground the unstretched bar spans at the map's centre.
        const QPointF centre = QRectF(map->rect()).center();
        const double metres = map->coordinateForPoints(centre).distanceTo(
            map->coordinateForPoints(centre + QPointF(ScaleBarView::kBaseWidth, 0)));
        // The label is the first entry strictly greater than the span, so an exact match moves up
        // one row. For example, a 160 m span gives "200m" and a bar of kBaseWidth * 200 / 160,
        // that is 1.25 times the base width. The ASSERT fails for spans of 2000 km or more.
        const auto* row =
            std::find_if(std::begin(table), std::end(table),
                         [metres](const auto& entry) { return entry.first > metres; });
        ASSERT_NE(row, std::end(table));
        EXPECT_EQ(scaleBar(map)->label().toStdString(), row->second) << metres << " m";
        EXPECT_NEAR(scaleBar(map)->barWidth(), ScaleBarView::kBaseWidth * row->first / metres, 1.5);
        // readyMap makes a new map on each pass, and each one is deleted here.
        delete map;
    }
}

TEST_F(MapControlsViewTest, ATouchDraggedOffTheButtonIsNoTap) {
    QIVMapView* map = readyMap();
    QSignalSpy taps(map, &QIVMapView::didTapMyLocationButton);
    TouchDriver fingers(button(map));
    fingers.press({QPointF(20, 20)});
    // A 100 point drag in 4 steps carries the finger off the button, so the release counts as no
    // tap.
    fingers.moveTo({QPointF(120, 20)}, 4);
    fingers.release();
    EXPECT_EQ(taps.count(), 0);

    // Lets the earlier touch fall out of any double-tap interval before the real tap.
    QTest::qWait(800);
    const QIVCameraPosition before = map->camera();
    fingers.tap({QPointF(20, 20)});
    EXPECT_EQ(taps.count(), 1);
    // Without the position shown a tap only reports itself.
    EXPECT_EQ(map->camera(), before);
    EXPECT_FALSE(map->isFollowingMyLocation());
}

TEST_F(MapControlsViewTest, SettingsSwitchTheGesturesOff) {
    QIVMapView* map = readyMap();
    // Checked later against a 200 point drag, which must leave the camera untouched.
    map->settings()->setAllGesturesEnabled(false);
    const QIVCameraPosition before = map->camera();
    TouchDriver fingers(map);
    fingers.press({QPointF(100, 200)});
    fingers.moveTo({QPointF(300, 200)}, 10);
    fingers.release();
    EXPECT_EQ(map->camera(), before) << "a pan moved the map with scroll gestures off";

    // A pinch still zooms with turning off, and does not turn.
    map->settings()->setZoomGestures(true);
    QTest::qWait(800);
    // The fingers go from 80 apart to about 209 apart (hypot 200, 60), and the line between them
    // turns about 17 degrees. The zoom must rise while the bearing stays 0, because rotation stays
    // off.
    fingers.press({QPointF(200, 180), QPointF(280, 180)});
    fingers.moveTo({QPointF(140, 150), QPointF(340, 210)}, 15);
    fingers.release();
    EXPECT_GT(map->camera().zoom(), before.zoom());
    EXPECT_DOUBLE_EQ(map->camera().bearing(), 0.0);
}
