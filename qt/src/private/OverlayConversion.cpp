/*
 * Converts overlay values into the forms the engine's user data takes. Colours become four
 * truncated 0 .. 255 components, coordinates pass through UnitConvertor into world units, paths
 * become one flat list of x, y pairs, and images become tightly packed RGBA8888 rows that icon()
 * pairs with the image's size.
 */
#include "OverlayConversion.h"

#include <cstring>

#include "QIVPath.h"
#include "UnitConvertor.h"

namespace {
constexpr float kComponentScale = 255.0f;
}  // namespace

qiv::UserDataController::Color OverlayConversion::color(const QColor& color) {
    const QColor used = color.isValid() ? color : QColor(255, 255, 255, 0);
    // Truncated, not rounded: 0.5 becomes 127.
    const auto component = [](float value) { return float(int(value * kComponentScale)); };
    // For example red 1.0 gives 255, alpha 0 gives 0.
    return {component(used.redF()), component(used.greenF()), component(used.blueF()), component(used.alphaF())};
}

std::array<double, 2> OverlayConversion::world(const QGeoCoordinate& coordinate) {
    std::array<double, 2> point{0.0, 0.0};
    qiv::UnitConvertor::Latlng2FourByte(qiv::LatLng(coordinate.latitude(), coordinate.longitude()), &point[0],
                                        &point[1]);
    return point;
}

std::vector<double> OverlayConversion::world(const QIVPath& path) {
    std::vector<double> flat;
    // Two doubles per coordinate: a path of A, B gives xA, yA, xB, yB.
    flat.reserve(size_t(path.count()) * 2);
    for (const QGeoCoordinate& coordinate : path.getCoords()) {
        const std::array<double, 2> point = world(coordinate);
        flat.insert(flat.end(), point.begin(), point.end());
    }
    return flat;
}

std::vector<unsigned char> OverlayConversion::rgbaRows(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    // Four bytes per pixel: a width of 3 gives 12 bytes a row and 12 x height in all.
    const size_t rowBytes = size_t(rgba.width()) * 4;
    std::vector<unsigned char> pixels(rowBytes * size_t(rgba.height()));
    // Rows are copied one by one: a row may be padded (bytesPerLine).
    for (int y = 0; y < rgba.height(); ++y) {
        std::memcpy(pixels.data() + rowBytes * size_t(y), rgba.constScanLine(y), rowBytes);
    }
    return pixels;
}

qiv::UserDataController::Icon OverlayConversion::icon(const QImage& image) {
    // A null image gives size 0 x 0 with no pixels.
    return {image.width(), image.height(), rgbaRows(image)};
}
