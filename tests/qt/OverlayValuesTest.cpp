// The overlay classes' values: paths, factories, limits and what reaches the
// engine (colours, image rows).
#include <gtest/gtest.h>

#include <QImage>
#include <QMetaProperty>
#include <QSignalSpy>
#include <memory>
#include <vector>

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
    // Index 7 is past the two coordinates; the count of 3 below shows it removed nothing, so only
    // the add changed the count.
    path.removeCoordinateAtIndex(7);
    path.addLatitude(5, 6);
    EXPECT_EQ(line->path().count(), 2);
    EXPECT_EQ(line->path().coordinateAtIndex(0), QGeoCoordinate(1, 2));
    // Reading past the end gives an invalid coordinate.
    EXPECT_FALSE(line->path().coordinateAtIndex(2).isValid());
    EXPECT_EQ(path.count(), 3);
}

TEST(OverlayValuesTest, FactoriesRefuseWhatCannotBeDrawn) {
    QIVMutablePath two;
    two.addLatitude(1, 1);
    two.addLatitude(2, 2);
    EXPECT_EQ(QIVPolygon::polygonWithPath(two), nullptr);
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(1, 1), 0), nullptr);
    // A position of exactly (0, 0) is refused like an invalid one, for circles here and for labels
    // below.
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(0, 0), 10), nullptr);
    EXPECT_EQ(QIVCircle::circleWithPosition(QGeoCoordinate(), 10), nullptr);
    EXPECT_EQ(QIVLabel::textWithText("x", QGeoCoordinate(0, 0)), nullptr);
    // A null image or default bounds also yield nullptr.
    EXPECT_EQ(QIVGroundOverlay::groundOverlayWithPosition(QGeoCoordinate(1, 1), QImage(), 10), nullptr);
    EXPECT_EQ(QIVGroundOverlay::groundOverlayWithBounds(QIVCoordinateBounds(), QImage(2, 2, QImage::Format_ARGB32)),
              nullptr);
    std::unique_ptr<QIVCircle> circle(QIVCircle::circleWithPosition(QGeoCoordinate(1, 1), 10));
    ASSERT_TRUE(circle);
    // A circle made by its factory starts with no stroke.
    EXPECT_EQ(circle->strokeWidth(), 0.0);
}

TEST(OverlayValuesTest, LimitsAreKept) {
    std::unique_ptr<QIVLabel> label(QIVLabel::textWithText("x", QGeoCoordinate(1, 1)));
    // Text size and stroke width are clamped to 100: 150 and 101 both read back as 100.
    label->setTextSize(150);
    label->setStrokeWidth(101);
    EXPECT_EQ(label->textSize(), 100.0);
    EXPECT_EQ(label->strokeWidth(), 100.0);
    QIVMarker marker(QGeoCoordinate(1, 1));
    // Each anchor component is clamped into 0 to 1: (1.5, -2) becomes (1, 0).
    marker.setGroundAnchor(QPointF(1.5, -2));
    EXPECT_EQ(marker.groundAnchor(), QPointF(1, 0));
    QIVPolyline line;
    // A negative width is taken by its size: -3 reads back as 3.
    line.setStrokeWidth(-3);
    EXPECT_EQ(line.strokeWidth(), 3.0);
}

TEST(OverlayValuesTest, ColoursAreTruncatedComponentsAndImagesTightRows) {
    // Components are scaled to 255 and truncated: 0.5 × 255 = 127.5 gives 127, and 0.999 × 255 =
    // 254.745 gives 254.
    const auto half = OverlayConversion::color(QColor::fromRgbF(0.5f, 1.0f, 0.0f, 0.999f));
    EXPECT_EQ(half, (qiv::UserDataController::Color{127, 255, 0, 254}));
    // An invalid colour becomes white with alpha 0.
    EXPECT_EQ(OverlayConversion::color(QColor()), (qiv::UserDataController::Color{255, 255, 255, 0}));

    // 3 pixels of RGB888 make rows of 9 bytes, padded to 12 in the image.
    QImage image(3, 2, QImage::Format_RGB888);
    // Without padding, the test could not tell tight rows from the image's own rows.
    ASSERT_GT(image.bytesPerLine(), 9);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(2, 1, QColor(40, 50, 60));
    const std::vector<unsigned char> rows = OverlayConversion::rgbaRows(image);
    // Four bytes per pixel with no padding: 3 × 2 × 4 = 24, and RGB888 gains an opaque alpha.
    ASSERT_EQ(rows.size(), 3u * 2u * 4u);
    EXPECT_EQ(std::vector<unsigned char>(rows.begin(), rows.begin() + 4), (std::vector<unsigned char>{10, 20, 30, 255}));
    // Pixel (2, 1) is the image's last, so its bytes end the buffer only if no row padding was
    // copied.
    EXPECT_EQ(std::vector<unsigned char>(rows.end() - 4, rows.end()), (std::vector<unsigned char>{40, 50, 60, 255}));
}

namespace {

// Every kind of overlay, each made by its own factory.
std::vector<std::unique_ptr<QIVOverlay>> everyKind() {
    QIVMutablePath triangle;
    triangle.addLatitude(1, 1);
    triangle.addLatitude(2, 1);
    triangle.addLatitude(2, 2);
    // Only needs to be non-null; the factory refuses a null image.
    const QImage image(2, 2, QImage::Format_ARGB32);
    std::vector<std::unique_ptr<QIVOverlay>> overlays;
    overlays.emplace_back(new QIVMarker(QGeoCoordinate(1, 1)));
    overlays.emplace_back(QIVPolyline::polylineWithPath(triangle));
    overlays.emplace_back(QIVPolygon::polygonWithPath(triangle));
    overlays.emplace_back(QIVCircle::circleWithPosition(QGeoCoordinate(1, 1), 10));
    overlays.emplace_back(QIVGroundOverlay::groundOverlayWithPosition(QGeoCoordinate(1, 1), image, 10));
    overlays.emplace_back(QIVLabel::textWithText("x", QGeoCoordinate(1, 1)));
    return overlays;
}

// A value of the property's type that differs from `current`.
QVariant another(const QMetaProperty& property, const QVariant& current) {
    QIVMutablePath path;
    path.addLatitude(5, 6);
    path.addLatitude(7, 8);
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QMetaType type = property.metaType();
    // Numbers grow, a bool flips and a string gains a character, so these always differ from
    // current; the remaining types get fixed values.
    if (type == QMetaType::fromType<double>()) return current.toDouble() + 0.5;
    if (type == QMetaType::fromType<float>()) return current.toFloat() + 0.5f;
    if (type == QMetaType::fromType<bool>()) return !current.toBool();
    if (type == QMetaType::fromType<qint64>()) return current.toLongLong() + 1;
    if (type == QMetaType::fromType<QString>()) return current.toString() + "+";
    if (type == QMetaType::fromType<QColor>()) return QColor(1, 2, 3);
    if (type == QMetaType::fromType<QPointF>()) return QPointF(0.25, 0.75);
    if (type == QMetaType::fromType<QGeoCoordinate>()) return QVariant::fromValue(QGeoCoordinate(3, 4));
    if (type == QMetaType::fromType<QImage>()) return image;
    if (type == QMetaType::fromType<QList<QImage>>()) return QVariant::fromValue(QList<QImage>{image});
    if (type == QMetaType::fromType<QIVPath>()) return QVariant::fromValue(QIVPath(path));
    if (type == QMetaType::fromType<QList<QIVPath>>()) return QVariant::fromValue(QList<QIVPath>{path});
    if (type == QMetaType::fromType<QIVCoordinateBounds>()) {
        return QVariant::fromValue(QIVCoordinateBounds(QGeoCoordinate(1, 1), QGeoCoordinate(2, 2)));
    }
    if (type == QMetaType::fromType<QVariant>()) return QVariant(42);
    // An unknown type yields an invalid QVariant, which the test reports as a type it has no value
    // for.
    return QVariant();
}

}  // namespace

TEST(OverlayValuesTest, EveryWritablePropertyNotifiesOnceWhenItChangesAndNotWhenItDoesNot) {
    for (const std::unique_ptr<QIVOverlay>& overlay : everyKind()) {
        ASSERT_TRUE(overlay);
        const QMetaObject* meta = overlay->metaObject();
        // Starts past QObject's own properties, so only the overlay classes' properties are
        // checked.
        for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index) {
            const QMetaProperty property = meta->property(index);
            SCOPED_TRACE(std::string(meta->className()) + "::" + property.name());
            if (!property.isWritable()) {
                EXPECT_TRUE(property.isConstant() || property.hasNotifySignal()) << "read-only values say when they change";
                // Skipped after this check: without a setter there is nothing to write.
                continue;
            }
            ASSERT_TRUE(property.hasNotifySignal());
            const QVariant value = another(property, property.read(overlay.get()));
            ASSERT_TRUE(value.isValid()) << "the test knows no other value of " << property.typeName();
            // The spy starts after the read, so only the writes below count.
            QSignalSpy notified(overlay.get(), property.notifySignal());
            ASSERT_TRUE(property.write(overlay.get(), value));
            EXPECT_EQ(notified.count(), 1);
            EXPECT_EQ(property.read(overlay.get()), value) << "the written value is read back";
            ASSERT_TRUE(property.write(overlay.get(), value));
            EXPECT_EQ(notified.count(), 1) << "the same value again is no change";
        }
    }
}
