// The overlay classes' values: paths, factories, limits and what reaches the
// engine (colours, image rows).
#include <gtest/gtest.h>

#include <QImage>

#include "OverlayConversion.h"
#include "QIVCircle.h"
#include "QIVGroundOverlay.h"
#include "QIVLabel.h"
#include "QIVMarker.h"
#include "QIVMutablePath.h"
#include "QIVPolygon.h"
#include "QIVPolyline.h"

TEST(OverlayValuesTest, APathCopyIsIndependentOfTheMutablePathItCameFrom) {
    QIVMutablePath path;
    path.addLatitude(1, 2);
    path.addLatitude(3, 4);
    std::unique_ptr<QIVPolyline> line(QIVPolyline::polylineWithPath(path));
    path.replaceCoordinateAtIndex(0, QGeoCoordinate(9, 9));
    path.removeCoordinateAtIndex(7);
    path.addLatitude(5, 6);
    EXPECT_EQ(line->path().count(), 2);
    EXPECT_EQ(line->path().coordinateAtIndex(0), QGeoCoordinate(1, 2));
    EXPECT_FALSE(line->path().coordinateAtIndex(2).isValid());
    EXPECT_EQ(path.count(), 3);
}

TEST(OverlayValuesTest, FactoriesRefuseWhatCannotBeDrawn) {
    QIVMutablePath two;
    two.addLatitude(1, 1);
    two.addLatitude(2, 2);
    EXPECT_EQ(QIVPolygon::polygonWithPath(two), nullptr);
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(1, 1), 0), nullptr);
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(0, 0), 10), nullptr);
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(), 10), nullptr);
    EXPECT_EQ(QIVLabel::textWithText("x", QGeoCoordinate(0, 0)), nullptr);
    EXPECT_EQ(QIVGroundOverlay::groundOverlayWithPosition(QGeoCoordinate(1, 1), QImage(), 10), nullptr);
    EXPECT_EQ(QIVGroundOverlay::groundOverlayWithBounds(QIVCoordinateBounds(), QImage(2, 2, QImage::Format_ARGB32)),
              nullptr);
    std::unique_ptr<QIVCircle> circle(QIVCircle::circleWithPosition(QGeoCoordinate(1, 1), 10));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->strokeWidth(), 0.0);
}

TEST(OverlayValuesTest, LimitsAreKept) {
    std::unique_ptr<QIVLabel> label(QIVLabel::textWithText("x", QGeoCoordinate(1, 1)));
    label->setTextSize(150);
    label->setStrokeWidth(101);
    EXPECT_EQ(label->textSize(), 100.0);
    EXPECT_EQ(label->strokeWidth(), 100.0);
    QIVMarker marker(QGeoCoordinate(1, 1));
    marker.setGroundAnchor(QPointF(1.5, -2));
    EXPECT_EQ(marker.groundAnchor(), QPointF(1, 0));
    QIVPolyline line;
    line.setStrokeWidth(-3);
    EXPECT_EQ(line.strokeWidth(), 3.0);
}

TEST(OverlayValuesTest, ColoursAreTruncatedComponentsAndImagesTightRows) {
    const auto half = OverlayConversion::color(QColor::fromRgbF(0.5f, 1.0f, 0.0f, 0.999f));
    EXPECT_EQ(half, (qiv::UserDataController::Color{127, 255, 0, 254}));
    EXPECT_EQ(OverlayConversion::color(QColor()), (qiv::UserDataController::Color{255, 255, 255, 0}));

    // 3 pixels of RGB888 make rows of 9 bytes, padded to 12 in the image.
    QImage image(3, 2, QImage::Format_RGB888);
    ASSERT_GT(image.bytesPerLine(), 9);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(2, 1, QColor(40, 50, 60));
    const std::vector<unsigned char> rows = OverlayConversion::rgbaRows(image);
    ASSERT_EQ(rows.size(), 3u * 2u * 4u);
    EXPECT_EQ(std::vector<unsigned char>(rows.begin(), rows.begin() + 4), (std::vector<unsigned char>{10, 20, 30, 255}));
    EXPECT_EQ(std::vector<unsigned char>(rows.end() - 4, rows.end()), (std::vector<unsigned char>{40, 50, 60, 255}));
}
