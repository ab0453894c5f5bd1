/*
 * Converts degrees to the world plane and back through spherical Mercator metres. The forward
 * direction clamps its input, scales metres over the full circumference onto 0..2^32, rounds, and
 * clamps to the last unit. The inverse maps units back to degrees without rounding or clamping.
 */
#include "WorldProjection.h"

#include <algorithm>
#include <cmath>

namespace tolkmaps::tiler {

namespace {

constexpr double kHalfWorldMetres = 20037508.34;
constexpr double kWorldMetres = 40075016.68;
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = 0.017453292519943295;

// For example, 0 m becomes 0.5 × 2^32 = 2147483648, and +kHalfWorldMetres becomes 2^32, which is
// clamped to 2^32 − 1.
double metresToWorld(double metres) {
    const double units = std::round((metres + kHalfWorldMetres) / kWorldMetres * WorldProjection::WORLD_UNITS);
    return std::clamp(units, 0.0, WorldProjection::WORLD_UNITS - 1);
}

}  // namespace

double WorldProjection::x(double longitude) {
    return metresToWorld(std::clamp(longitude, -180.0, 180.0) * kHalfWorldMetres / 180);
}

double WorldProjection::y(double latitude) {
    const double clipped = std::clamp(latitude, -MAX_LATITUDE, MAX_LATITUDE);
    // ln(tan(45° + lat/2)) is the Mercator northing in radians, and dividing by kDegree puts it in
    // degrees so it scales like longitude. Latitude 0 gives tan(π/4) = 1 and so 0.
    const double mercatorDegrees = std::log(std::tan((clipped + 90) * kPi / 360)) / kDegree;
    return metresToWorld(mercatorDegrees * kHalfWorldMetres / 180);
}

double WorldProjection::longitude(double x) { return (x / WORLD_UNITS * kWorldMetres - kHalfWorldMetres) * 180 / kHalfWorldMetres; }

double WorldProjection::latitude(double y) {
    const double mercatorDegrees = (y / WORLD_UNITS * kWorldMetres - kHalfWorldMetres) * 180 / kHalfWorldMetres;
    // Undoes the forward step: 2·atan(e^northing) − 90°, in degrees.
    return std::atan(std::exp(mercatorDegrees * kDegree)) * 360 / kPi - 90;
}

}  // namespace tolkmaps::tiler
