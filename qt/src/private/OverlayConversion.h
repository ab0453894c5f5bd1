#ifndef TOLKMAPS_QT_OVERLAYCONVERSION_H
#define TOLKMAPS_QT_OVERLAYCONVERSION_H

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <array>
#include <vector>

#include "UserDataController.h"

class QIVPath;

// Overlay values as the engine takes them: colours as four components
// 0 .. 255, coordinates in world units, images as RGBA rows.
class OverlayConversion {
public:
    // Each component x 255, truncated; an invalid colour is transparent white.
    static qiv::UserDataController::Color color(const QColor& color);
    static std::array<double, 2> world(const QGeoCoordinate& coordinate);
    // Flat x, y world units.
    static std::vector<double> world(const QIVPath& path);
    // The image's pixels as RGBA8888, row after row without padding; empty
    // for a null image.
    static std::vector<unsigned char> rgbaRows(const QImage& image);
    // The image as an engine icon: its size and rgbaRows.
    static qiv::UserDataController::Icon icon(const QImage& image);
};

#endif
