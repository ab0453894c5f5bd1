// Overlays and markers on a real map view over open ocean: their colours
// where the view puts them, taps, info windows that follow their markers,
// and overlays that go with their objects.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTransform>
#include <memory>

#include "InfoWindowView.h"
#include "MarkerPinView.h"
#include "OverlayMapTest.h"
#include "QIVCircle.h"
#include "QIVGroundOverlay.h"
#include "QIVMarker.h"
#include "QIVMutablePath.h"
#include "QIVPolygon.h"
#include "QIVPolyline.h"

using OverlayViewTest = OverlayMapTest;

TEST_F(OverlayViewTest, EachKindShowsItsColourWhereTheViewPutsIt) {
    QIVMutablePath route;
    route.addCoordinate(at(-150, -100));
    route.addCoordinate(at(150, -100));
    std::unique_ptr<QIVPolyline> line(QIVPolyline::polylineWithPath(route));
    line->setStrokeColor(Qt::red);
    // A 100-point square centred at (-100, 40) with a 30-point hole, so (-140, 40) lies in the
    // fill and the centre in the hole.
    std::unique_ptr<QIVPolygon> area(QIVPolygon::polygonWithPath(square(-100, 40, 50)));
    area->setHoles({square(-100, 40, 15)});
    area->setFillColor(Qt::green);
    std::unique_ptr<QIVCircle> circle(QIVCircle::circleWithPosition(at(100, 40), 0.0));
    ASSERT_EQ(circle, nullptr) << "a circle needs a radius";
    // The radius in metres of 40 view points, measured at the circle's centre, so the circle
    // covers 60 to 140 across.
    const double metresAcross = at(100, 40).distanceTo(at(140, 40));
    circle.reset(QIVCircle::circleWithPosition(at(100, 40), metresAcross));
    circle->setFillColor(Qt::blue);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    std::unique_ptr<QIVGroundOverlay> overlay(
        QIVGroundOverlay::groundOverlayWithBounds(QIVCoordinateBounds(at(-30, 150), at(30, 110)), image));
    for (QIVOverlay* each : std::initializer_list<QIVOverlay*>{line.get(), area.get(), circle.get(), overlay.get()}) {
        each->setMap(m_map);
    }
    ASSERT_TRUE(waitForComplete(m_map));

    const struct {
        QPointF point;
        QColor colour;
        const char* what;
    } cases[] = {
        {{0, -100}, Qt::red, "polyline"},     {{-140, 40}, Qt::green, "polygon"},
        {{-100, 40}, ocean(), "its hole"},      {{100, 40}, Qt::blue, "circle"},
        {{0, 130}, Qt::yellow, "ground overlay"}, {{180, 120}, ocean(), "beside them"},
    };
    for (const auto& c : cases) {
        const QColor seen = seenAt(c.point.x(), c.point.y());
        EXPECT_TRUE(near(seen, c.colour, 3)) << c.what << ": " << seen.name().toStdString();
    }

    // Deleting the polygon while it is on the map and taking the line off with a null map are two
    // separate ways off; both must clear the next frame.
    area.reset();
    line->setMap(nullptr);
    ASSERT_TRUE(waitForComplete(m_map));
    EXPECT_TRUE(near(seenAt(-140, 40), ocean(), 3)) << "a deleted polygon leaves the map";
    EXPECT_TRUE(near(seenAt(0, -100), ocean(), 3)) << "a polyline taken off leaves the map";
}

TEST_F(OverlayViewTest, ATapReportsTheVisibleTappableOverlaysUnderItInOrder) {
    QIVMutablePath route;
    route.addCoordinate(at(-100, 0));
    route.addCoordinate(at(100, 0));
    std::unique_ptr<QIVPolyline> line(QIVPolyline::polylineWithPath(route));
    // The three polygons share one square; only the visible, tappable one may be reported.
    std::unique_ptr<QIVPolygon> area(QIVPolygon::polygonWithPath(square(0, 0, 60)));
    std::unique_ptr<QIVPolygon> hidden(QIVPolygon::polygonWithPath(square(0, 0, 60)));
    hidden->setVisible(false);
    std::unique_ptr<QIVPolygon> untappable(QIVPolygon::polygonWithPath(square(0, 0, 60)));
    untappable->setTappable(false);
    for (QIVOverlay* each : std::initializer_list<QIVOverlay*>{line.get(), area.get(), hidden.get(), untappable.get()}) {
        each->setMap(m_map);
    }
    ASSERT_TRUE(waitForComplete(m_map));

    QStringList calls;
    QObject::connect(m_map, &QIVMapView::didTapOverlay, [&](QIVOverlay* overlay) {
        calls << (overlay == line.get() ? "line" : overlay == area.get() ? "area" : "other");
    });
    QObject::connect(m_map, &QIVMapView::didTapOverlays, [&](const QList<QIVOverlay*>& overlays) {
        calls << QString("overlays %1").arg(overlays.size());
    });
    QObject::connect(m_map, &QIVMapView::didTapAtCoordinate, [&](const QGeoCoordinate&) { calls << "coordinate"; });
    // (10, 2) lies on the line and inside the 60-point square: each reported overlay comes first,
    // one at a time, then the list of the two, then the coordinate.
    click(10, 2);
    EXPECT_EQ(calls, (QStringList{"line", "area", "overlays 2", "coordinate"}));
    calls.clear();
    // (200, 160) lies past the line's end at 100 and outside the square.
    click(200, 160);
    EXPECT_EQ(calls, QStringList{"coordinate"}) << "beside every overlay";
}

TEST_F(OverlayViewTest, AnInfoWindowOpensOnATapFollowsItsMarkerAndClosesForAnother) {
    std::unique_ptr<QIVMarker> first(QIVMarker::markerWithPosition(at(-60, 40)));
    first->setTitle("Ciudad Vieja");
    first->setSnipett("Old town of Montevideo");
    std::unique_ptr<QIVMarker> second(QIVMarker::markerWithPosition(at(80, 40)));
    second->setTitle("Second");
    first->setMap(m_map);
    first->setMap(m_map);
    second->setMap(m_map);
    EXPECT_EQ(m_map->markers().size(), 2) << "one entry per marker however often it is attached";
    ASSERT_TRUE(waitForComplete(m_map));

    QSignalSpy tapped(m_map, &QIVMapView::didTapMarker);
    const QRect pin = first->pinView()->geometry();
    // The pin's image stands above its ground anchor, the widget's centre.
    QTest::mouseClick(first->pinView(), Qt::LeftButton, {}, QPoint(pin.width() / 2, pin.height() / 2 - 8));
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(m_map->selectedMarker(), first.get());
    ASSERT_TRUE(first->infoWindowView());
    EXPECT_TRUE(first->infoWindowView()->isVisible());

    // The info window's pointer is taken as the middle of its bottom edge, in its parent's
    // coordinates.
    const auto tipOf = [](QWidget* window) {
        return QPointF(window->geometry().left() + window->width() / 2.0, window->geometry().top() + window->height());
    };
    // The pointer should stand this far above the ground point: the kit pin's height in points.
    const double pinHeight = 32.0;
    // One camera shifts and zooms, and the other is built with the four-value constructor; the
    // window must follow its marker after each move.
    for (const QIVCameraPosition& camera :
         {QIVCameraPosition::cameraWithLatitude(30.5, -40.5, 6.5), QIVCameraPosition(QGeoCoordinate(30, -40), 6, 40, 0)}) {
        m_map->moveCamera(QIVCameraUpdate::setCamera(camera));
        ASSERT_TRUE(waitForComplete(m_map));
        const QPointF ground = m_map->pointForCoordinate(first->position());
        const QPointF tip = tipOf(first->infoWindowView());
        EXPECT_NEAR(tip.x(), ground.x(), 1.5);
        EXPECT_NEAR(tip.y(), ground.y() - pinHeight, 1.5) << "the pointer stands on the pin's top";
    }

    // Turned 90 degrees, the pin's top points to the right, so the pointer moves from above the
    // ground point to 32 points right of it.
    first->setRotation(90);
    const QPointF ground = m_map->pointForCoordinate(first->position());
    EXPECT_NEAR(tipOf(first->infoWindowView()).x(), ground.x() + pinHeight, 1.5) << "turned with the pin";

    // Selecting the second marker deselects the first and hides its window.
    second->selectedMarker();
    EXPECT_FALSE(first->isSelecting());
    EXPECT_FALSE(first->infoWindowView()->isVisible());
    EXPECT_TRUE(second->infoWindowView()->isVisible());
}

TEST_F(OverlayViewTest, ShortAndLongTouchesOnAnInfoWindowAreTapsAndLongPresses) {
    std::unique_ptr<QIVMarker> marker(QIVMarker::markerWithPosition(at(0, 40)));
    marker->setTitle("Title");
    marker->setMap(m_map);
    // Selects the marker without a tap, which shows its info window at once.
    marker->selectedMarker();
    QWidget* window = marker->infoWindowView();
    ASSERT_TRUE(window && window->isVisible());
    QSignalSpy taps(m_map, &QIVMapView::didTapInfoWindowOfMarker);
    QSignalSpy longPresses(m_map, &QIVMapView::didLongPressInfoWindowOfMarker);
    const QPoint inside(window->width() / 2, 8);
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    // Released after 100 ms, this counts as a tap; the second press, released after 600 ms, counts
    // as a long press, so the limit lies between the two.
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside, 100);
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside, 600);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(longPresses.count(), 1);
}

TEST_F(OverlayViewTest, AGroundImageAtAPositionDoublesPerZoomLevelAboveItsOwn) {
    // 20 x 20 pixels at one level above the view: 40 x 40 points here, on
    // any screen (an image's natural size is its pixels as points).
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    std::unique_ptr<QIVGroundOverlay> overlay(
        QIVGroundOverlay::groundOverlayWithPosition(at(0, 0), image, m_map->camera().zoom() - 1));
    overlay->setMap(m_map);
    ASSERT_TRUE(waitForComplete(m_map));
    const double half = 20.0;
    EXPECT_TRUE(near(seenAt(half - 3, 0), Qt::yellow, 3)) << seenAt(half - 3, 0).name().toStdString();
    EXPECT_TRUE(near(seenAt(0, -(half - 3)), Qt::yellow, 3));
    EXPECT_TRUE(near(seenAt(half + 3, 0), ocean(), 3)) << seenAt(half + 3, 0).name().toStdString();
    EXPECT_TRUE(near(seenAt(0, half + 3), ocean(), 3));
}

TEST_F(OverlayViewTest, APropertyWrittenOnAnOverlayOnAMapShowsInTheNextFrame) {
    std::unique_ptr<QIVPolygon> area(QIVPolygon::polygonWithPath(square(0, 0, 40)));
    area->setFillColor(Qt::green);
    area->setMap(m_map);
    ASSERT_TRUE(waitForComplete(m_map));
    ASSERT_TRUE(near(seenAt(0, 0), Qt::green, 3));

    QSignalSpy notified(area.get(), &QIVPolygon::fillColorChanged);
    // Goes through Qt's property system rather than the setter, and the next frame must still
    // change.
    ASSERT_TRUE(area->setProperty("fillColor", QColor(Qt::blue)));
    ASSERT_TRUE(area->setProperty("fillColor", QColor(Qt::blue)));
    EXPECT_EQ(notified.count(), 1) << "one change, one notification";
    ASSERT_TRUE(waitForComplete(m_map));
    EXPECT_TRUE(near(seenAt(0, 0), Qt::blue, 3)) << seenAt(0, 0).name().toStdString();
}

TEST_F(OverlayViewTest, AGroundOverlayPutOnAMapBeforeItHasAnImageShowsTheImageOnceSet) {
    QIVGroundOverlay overlay;
    // Bounds but no image: the overlay is on the map with nothing to draw until setIcon.
    overlay.setBounds(QIVCoordinateBounds(at(-30, 30), at(30, -30)));
    overlay.setMap(m_map);
    ASSERT_TRUE(waitForComplete(m_map));
    ASSERT_TRUE(near(seenAt(0, 0), ocean(), 3)) << "nothing to draw yet";
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    overlay.setIcon(image);
    ASSERT_TRUE(waitForComplete(m_map));
    EXPECT_TRUE(near(seenAt(0, 0), Qt::yellow, 3)) << seenAt(0, 0).name().toStdString();
}

TEST_F(OverlayViewTest, AGroundImageAtAPositionHasItsSizeAtItsOwnLatitudeWhereverTheCameraIs) {
    // Put on the map from 45 degrees north, seen at 60: 40 pixels at the
    // view's level cover 40 pixels there.
    m_map->moveCamera(QIVCameraUpdate::setCamera(QIVCameraPosition::cameraWithLatitude(45, -30, 6)));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    const QGeoCoordinate north(60, -30);
    std::unique_ptr<QIVGroundOverlay> overlay(QIVGroundOverlay::groundOverlayWithPosition(north, image, 6));
    overlay->setMap(m_map);
    m_map->moveCamera(QIVCameraUpdate::setCamera(QIVCameraPosition::cameraWithLatitude(60, -30, 6)));
    ASSERT_TRUE(waitForComplete(m_map));

    const double half = 20.0;
    // The overlay's own bounds, projected at 60 degrees, must span 40 points each way, within a
    // point.
    const QPointF southWest = m_map->pointForCoordinate(overlay->bounds().southWest());
    const QPointF northEast = m_map->pointForCoordinate(overlay->bounds().northEast());
    EXPECT_NEAR(northEast.x() - southWest.x(), 2 * half, 1.0);
    EXPECT_NEAR(southWest.y() - northEast.y(), 2 * half, 1.0);
    const QColor sea = dayArea("ocean", 6);
    EXPECT_TRUE(near(seenAt(half - 3, 0), Qt::yellow, 3)) << seenAt(half - 3, 0).name().toStdString();
    EXPECT_TRUE(near(seenAt(half + 3, 0), sea, 3)) << seenAt(half + 3, 0).name().toStdString();
    EXPECT_TRUE(near(seenAt(0, half + 3), sea, 3)) << seenAt(0, half + 3).name().toStdString();
}

TEST_F(OverlayViewTest, AMarkerMovedToAnotherMapTakesItsPinAndLeavesTheFirstMapsSelection) {
    // A second, smaller map over the same place; the marker is selected on the first before it
    // moves.
    QIVMapView* other = showMap(QIVCameraPosition::cameraWithLatitude(30, -40, 6), QSize(240, 180));
    QIVMarker marker(at(0, 0));
    marker.setTitle("Moving");
    marker.setMap(m_map);
    marker.selectedMarker();
    ASSERT_EQ(m_map->selectedMarker(), &marker);
    ASSERT_EQ(marker.pinView()->parentWidget(), m_map);

    // Moving the marker must reparent its pin, drop its info window and selection from the first
    // map, and move its entry to the second map's markers().
    marker.setMap(other);
    EXPECT_TRUE(m_map->findChildren<MarkerPinView*>().isEmpty()) << "no pin left on the first map";
    EXPECT_TRUE(m_map->findChildren<InfoWindowView*>().isEmpty()) << "nor its balloon";
    EXPECT_EQ(m_map->selectedMarker(), nullptr);
    EXPECT_TRUE(m_map->markers().isEmpty());
    ASSERT_TRUE(marker.pinView());
    EXPECT_EQ(marker.pinView()->parentWidget(), other);
    EXPECT_EQ(other->findChildren<MarkerPinView*>().size(), 1);
    EXPECT_EQ(other->markers(), QList<QIVMarker*>{&marker});
}

TEST_F(OverlayViewTest, AnApplicationPinIsDrawnAtHalfItsPixelSizeLikeTheKitsOwn) {
    QImage icon(40, 40, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QIVMarker custom(at(-60, 0));
    custom.setIcon(icon);
    custom.setMap(m_map);
    QIVMarker plain(at(60, 0));
    plain.setMap(m_map);
    ASSERT_TRUE(waitForComplete(m_map));

    // The box of the opaque pixels the pin widget paints, in points.
    const auto paintedBox = [](QWidget* pin) {
        const QImage drawn = pin->grab().toImage();
        QRect box;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixelColor(x, y).alpha() > 128) box |= QRect(x, y, 1, 1);
            }
        }
        const qreal ratio = drawn.devicePixelRatio();
        return QSizeF(box.width() / ratio, box.height() / ratio);
    };
    // 20 by 20 points: half of the icon's 40 pixels.
    EXPECT_EQ(paintedBox(custom.pinView()), QSizeF(20, 20));
    EXPECT_EQ(custom.icon().size(), QSize(40, 40)) << "the application's image as given";
    const QSizeF kitPin = paintedBox(plain.pinView());
    EXPECT_NEAR(kitPin.height(), 32, 1.5) << "the kit's pin, 44 x 64 pixels, stands 22 x 32 points";
    EXPECT_LE(kitPin.width(), 22);
}
