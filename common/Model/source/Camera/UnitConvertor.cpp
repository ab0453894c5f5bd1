/*
 * Converts between degrees, the 2^32 world plane, quad keys, metres and screen pixels, and finds
 * the tiles a ground quadrilateral covers. World-to-key conversions go through degrees and
 * TileSystem's pixel and tile arithmetic, so keys follow its south-up digit order and level clamp.
 * getQuadKeyList gathers keys in a set: calcCrossPoint adds the tiles on both sides of each grid
 * line an edge crosses, complQuadKeyList fills each row of the table from getBoundsQuadKeyTable
 * between its outermost marked keys, and the first corner's tile is added. Screen mappings scale
 * by pixel sizes, bend the offset with calcTilt or calcTiltReverse and turn it by the bearing;
 * Screen2World instead meets a 3D ray with a ground plane.
 */
#include "UnitConvertor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GLUtility.h"
#include "TileSystem.h"
#include "WorldPlane.h"

namespace qiv {

namespace {
// Half the Mercator square's side in metres, π times kEarthRadius; kWorldMetres is the full side.
const double kHalfWorldMetres = 20037508.34;
const double kWorldMetres = 40075016.68;
// 1 / 2^32, turning world units into a fraction of the world side.
const double kInverseWorldUnits = 1.0 / 4294967296.0;
const double kEarthRadius = 6378137.0;
const double kPi = 3.141592653589793;
const double kDegreesPerRadian = 57.29577951308232;
const double kReferenceDistance = 1500.0;
// Steepest ray from the vertical that still meets the ground in front of a
// tilted camera; screen rows above it (at or beyond the horizon) are taken
// along it, so the far edge of the view stays finite and in front.
const double kMaxRayAngle = 85.0;

// Clipping into 0 .. 2^32 − 1 comes before the cast, so negative, oversize or NaN values (Clip
// gives 0 for NaN) stay in range; any fraction is cut towards zero.
uint32_t toUnsigned(double value) {
    return static_cast<uint32_t>(limitToWorld(value));
}

// The equatorial circumference shrunk by cos(latitude), spread over the 2^32 units of the world
// side. At the equator one unit is about 0.00933 m; at 60 degrees, half that.
double metresPerWorldUnit(double latitude) {
    return std::cos(latitude * kDegree) * kEarthRadius * 2.0 * kPi * kInverseWorldUnits;
}

// Grid line indices 1 .. 2^level - 1 whose line lies in [low, high].
void gridLineRange(double low, double high, double size, int level, double* first, double* last) {
    *first = std::max(1.0, std::floor(low / size));
    *last = std::min(std::ldexp(1.0, level) - 1.0, std::floor(high / size));
}

// The bit of a quad-key digit that moves along the walk, and the one that
// must stay fixed for the target to lie on it.
int movingBit(int vertical) {
    // Digit bit 1 is east and bit 2 is north ('1' is south-east, '2' north-west), so an east walk
    // moves bit 1 and keeps bit 2, and a north walk the reverse.
    return vertical != 0 ? 2 : 1;
}
int fixedBit(int vertical) {
    return vertical != 0 ? 1 : 2;
}

bool isQuadDigit(char c) {
    return c >= '0' && c <= '3';
}

// Whether `to` lies on the row (or column) of `from`, not west (south) of it.
bool isReachable(const std::string& from, const std::string& to, int vertical) {
    // Keys of different levels cannot share a row, and any character outside '0'..'3' rejects the
    // pair.
    if (from.size() != to.size()) return false;
    for (size_t i = 0; i < from.size(); ++i) {
        if (!isQuadDigit(from[i]) || !isQuadDigit(to[i])) return false;
        // Every digit must agree in the fixed bit, which puts both keys in the same row (or
        // column).
        if (((from[i] - '0') & fixedBit(vertical)) != ((to[i] - '0') & fixedBit(vertical))) {
            return false;
        }
    }
    // Read from the first, most significant digit, the moving bits form the column (or row)
    // number; the first differing digit decides, and equal keys count as reachable. Example, east:
    // "01" to "10" differ first at digit 0, bit 0 against 1, so "10" lies east.
    for (size_t i = 0; i < from.size(); ++i) {
        const int fromBit = (from[i] - '0') & movingBit(vertical);
        const int toBit = (to[i] - '0') & movingBit(vertical);
        if (fromBit != toBit) return toBit > fromBit;
    }
    return true;
}

// One tile east (or north), carrying towards the first digit. False when the
// step leaves the world.
bool stepQuadKey(std::string* key, int vertical) {
    const int bit = movingBit(vertical);
    // A binary increment over the moving bits from the last digit: each digit flips its bit, and a
    // bit that was 0 ends the carry. Example, east from "01": the last '1' becomes '0' and
    // carries, the first '0' becomes '1', giving "10". From "11" every digit carries, the key
    // wraps to "00" and false is returned.
    for (size_t i = key->size(); i > 0; --i) {
        char& digit = (*key)[i - 1];
        const int value = digit - '0';
        digit = static_cast<char>('0' + (value ^ bit));
        if ((value & bit) == 0) return true;
    }
    return false;
}

// The point is clipped into the world first, so a crossing found outside it still yields the
// border tile's key.
void insertKey(int level, double x, double y, std::set<std::string>* keys) {
    keys->insert(UnitConvertor::getQuadKey(level, toUnsigned(x), toUnsigned(y)));
}
}  // namespace

// Longitude goes in as x and latitude as y, the in-place converter's argument order.
void UnitConvertor::Latlng2FourByte(const LatLng& latLng, double* x, double* y) {
    double fx = latLng.longitude;
    double fy = latLng.latitude;
    Latlng2FoutByte(fx, fy);
    *x = fx;
    *y = fy;
}

void UnitConvertor::Latlng2FoutByte(double& x, double& y) {
    const double longitude = x;
    const double latitude = y;
    // Linear in longitude: (longitude + 180) / 360 of the world side. Example: 0 gives 2^31 =
    // 2147483648, 90 gives 3221225472.
    x = (longitude * kHalfWorldMetres / 180.0 + kHalfWorldMetres) / kWorldMetres * kWorldUnits;
    // Mercator ordinate ln(tan(45° + latitude / 2)), divided by kDegree so it scales like a
    // longitude; latitude 0 gives 0 and so y = 2^31. Beyond about ±85.05 degrees the result falls
    // outside 0 .. 2^32.
    const double mercator = std::log(std::tan((latitude + 90.0) * kPi / 360.0)) / kDegree;
    y = (mercator * kHalfWorldMetres / 180.0 + kHalfWorldMetres) / kWorldMetres * kWorldUnits;
    x = std::round(x);
    y = std::round(y);
}

LatLng UnitConvertor::FourByte2LatLng(double x, double y) {
    // Inverse of the longitude scaling: x / 2^32 · 360 − 180.
    const double longitude =
        (x * kInverseWorldUnits * kWorldMetres - kHalfWorldMetres) / kHalfWorldMetres * 180.0;
    const double mercator =
        (y * kInverseWorldUnits * kWorldMetres - kHalfWorldMetres) / kHalfWorldMetres * 180.0;
    // Inverse Mercator, 2·atan(e^m) − π/2 with m in radians, back in degrees; y = 2^31 gives
    // latitude 0.
    const double latitude =
        (2.0 * std::atan(std::exp(mercator * kDegree)) - kPi / 2.0) * kDegreesPerRadian;
    return LatLng(latitude, longitude);
}

std::string UnitConvertor::LatLng2QuadKey(int level, const LatLng& latLng) {
    int pixelX = 0;
    int pixelY = 0;
    int tileX = 0;
    int tileY = 0;
    // Latitudes beyond the Mercator range and points off the map are clipped here by TileSystem,
    // so they land on border tiles.
    TileSystem::LatLongToPixelXY(latLng.latitude, latLng.longitude, level, pixelX, pixelY);
    TileSystem::PixelXYToTileXY(pixelX, pixelY, tileX, tileY);
    return TileSystem::TileXYToQuadKey(tileX, tileY, level);
}

LatLng UnitConvertor::QuadKey2LatLng(const std::string& quadKey, int* level) {
    int tileX = 0;
    int tileY = 0;
    int pixelX = 0;
    int pixelY = 0;
    // The level comes from the key's length, clamped by TileSystem; a tile's pixel origin is its
    // south-west corner because tile y grows north.
    TileSystem::QuadKeyToTileXY(quadKey, tileX, tileY, *level);
    TileSystem::TileXYToPixelXY(tileX, tileY, pixelX, pixelY);
    LatLng corner;
    TileSystem::PixelXYToLatLong(pixelX, pixelY, *level, corner.latitude, corner.longitude);
    return corner;
}

void UnitConvertor::QuadKey2FourByte(const std::string& quadKey, double* x, double* y) {
    int level = 0;
    // The round trip through degrees rounds the corner to whole units; the key's level is dropped.
    Latlng2FourByte(QuadKey2LatLng(quadKey, &level), x, y);
}

// Goes through degrees so the key comes from the same TileSystem clipping as LatLng2QuadKey.
std::string UnitConvertor::FourByte2QuadKey(int level, double x, double y) {
    return LatLng2QuadKey(level, FourByte2LatLng(x, y));
}

std::string UnitConvertor::getQuadKey(int level, unsigned x, unsigned y) {
    return FourByte2QuadKey(level, x, y);
}

// The level is not clamped here. Example: level 10 gives 2^22 = 4194304 units.
double UnitConvertor::getQuadSize(int level) {
    return kWorldUnits / std::ldexp(1.0, level);
}

double UnitConvertor::FourByte2Meter(double latitude, double distance) {
    return metresPerWorldUnit(latitude) * distance;
}

// Example: 1000 m at the equator is about 1000 × 107.173, rounded to 107173 units.
double UnitConvertor::Meter2FourByte(double latitude, double metres) {
    return std::round(metres / metresPerWorldUnit(latitude));
}

std::vector<std::string> UnitConvertor::getQuadLine(const std::string& from, const std::string& to,
                                                    int vertical) {
    // Checking reachability first means the loop meets `to` before stepQuadKey could wrap past the
    // world's edge. Example, east at level 2: "00" to "11" yields "00", "01", "10", "11".
    if (!isReachable(from, to, vertical)) return {};
    std::vector<std::string> line{from};
    std::string key = from;
    while (key != to) {
        stepQuadKey(&key, vertical);
        line.push_back(key);
    }
    return line;
}

void UnitConvertor::getQuadKeyList(int level, const GLCoord* corners,
                                   std::vector<std::string>* out) {
    out->clear();
    // A corner that is not finite would make the grid walk visit every line.
    for (int i = 0; i < 4; ++i) {
        // `out` has already been cleared, so a bad corner leaves it empty.
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return;
    }
    // Clamped so the tile size and grid range match the levels of the keys TileSystem produces.
    level = TileSystem::ClampLevel(level);
    std::set<std::string> keys;
    // Each edge joins a corner to the next and the last wraps to the first, closing the
    // quadrilateral.
    for (int edge = 0; edge < 4; ++edge) {
        calcCrossPoint(level, corners[edge], corners[(edge + 1) % 4], &keys);
    }
    // Crossings mark only tiles along the edges; this fills the tiles between them row by row.
    complQuadKeyList(level, corners, &keys);
    // A quadrilateral inside one tile crosses no grid line, so the first corner's tile is always
    // added; the set ignores it if present.
    keys.insert(FourByte2QuadKey(level, corners[0].x, corners[0].y));
    out->assign(keys.begin(), keys.end());
}

void UnitConvertor::calcCrossPoint(int level, const GLCoord& a, const GLCoord& b,
                                   std::set<std::string>* keys) {
    const double size = getQuadSize(level);
    // Half a tile, cut to whole units; stepping this far across a grid line lands inside the tile
    // on either side.
    const double half = static_cast<uint32_t>(size * 0.5);
    const PointLF start(a.x, a.y);
    const PointLF end(b.x, b.y);
    // Grid lines span the world and, where the edge reaches past it, the
    // edge too: a crossing outside the world then still marks the edge tile
    // of its row or column.
    const double lowX = std::min({0.0, a.x, b.x});
    const double highX = std::max({kMaxWorldCoord, a.x, b.x});
    const double lowY = std::min({0.0, a.y, b.y});
    const double highY = std::max({kMaxWorldCoord, a.y, b.y});
    double first = 0.0;
    double last = 0.0;
    double x = 0.0;
    double y = 0.0;
    gridLineRange(std::min(a.x, b.x), std::max(a.x, b.x), size, level, &first, &last);
    for (double i = first; i <= last; ++i) {
        // Because i stays at most 2^level − 1, i · size stays below 2^32 and the cast loses
        // nothing.
        const double lineX = static_cast<uint32_t>(i * size);
        if (GLUtility::CrossLine(start, end, PointLF(lineX, lowY), PointLF(lineX, highY), &x, &y)) {
            // The tiles west and east of the crossing; repeats from neighbouring edges collapse in
            // the set.
            insertKey(level, toUnsigned(x) - half, toUnsigned(y), keys);
            insertKey(level, toUnsigned(x) + half, toUnsigned(y), keys);
        }
    }
    gridLineRange(std::min(a.y, b.y), std::max(a.y, b.y), size, level, &first, &last);
    for (double i = first; i <= last; ++i) {
        const double lineY = static_cast<uint32_t>(i * size);
        if (GLUtility::CrossLine(start, end, PointLF(lowX, lineY), PointLF(highX, lineY), &x, &y)) {
            // Likewise the tiles south and north of a horizontal line's crossing.
            insertKey(level, toUnsigned(x), toUnsigned(y) - half, keys);
            insertKey(level, toUnsigned(x), toUnsigned(y) + half, keys);
        }
    }
}

void UnitConvertor::complQuadKeyList(int level, const GLCoord* corners,
                                     std::set<std::string>* keys) {
    // Rows with no marked key are skipped; otherwise every key strictly between the first and last
    // marked one is added. Example: in a row a, b, c, d with b and d marked, c is added.
    for (const std::vector<std::string>& row : getBoundsQuadKeyTable(level, corners)) {
        auto isPresent = [keys](const std::string& key) { return keys->count(key) != 0; };
        const auto firstPresent = std::find_if(row.begin(), row.end(), isPresent);
        if (firstPresent == row.end()) continue;
        // A reverse iterator's base() points one past its element, so −1 gives the forward
        // iterator to the last marked key.
        const auto lastPresent = std::find_if(row.rbegin(), row.rend(), isPresent).base() - 1;
        // The range [first + 1, last) is inserted; the last key is already in the set.
        if (lastPresent > firstPresent) keys->insert(firstPresent + 1, lastPresent);
    }
}

std::vector<std::vector<std::string>> UnitConvertor::getBoundsQuadKeyTable(int level,
                                                                           const GLCoord* corners) {
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    // Both columns run north from the box's lower edge to its upper edge, starting in the same row
    // and stepping one row at a time, so equal lengths pair them row by row.
    const std::vector<std::string> left =
        getQuadLine(FourByte2QuadKey(level, minX, minY), FourByte2QuadKey(level, minX, maxY), 1);
    const std::vector<std::string> right =
        getQuadLine(FourByte2QuadKey(level, maxX, minY), FourByte2QuadKey(level, maxX, maxY), 1);
    std::vector<std::vector<std::string>> rows;
    if (left.empty() || left.size() != right.size()) return rows;
    rows.reserve(left.size());
    // Example at level 2, columns 1..2 and rows 0..1: rows {"01", "10"} and {"03", "12"}.
    for (size_t i = 0; i < left.size(); ++i) rows.push_back(getQuadLine(left[i], right[i], 0));
    return rows;
}

Vector3d UnitConvertor::Screen2World(double a, double b, double angle, double groundZ,
                                     const GLCoord& eye, const GLCoord& centre, int /*width*/,
                                     int /*height*/, float /*fieldOfView*/, double dpi) {
    const double viewX = centre.x - eye.x;
    const double viewY = centre.y - eye.y;
    const double viewZ = centre.z - eye.z;
    const double distance = std::sqrt(viewX * viewX + viewY * viewY + viewZ * viewZ);
    // A screen at kReferenceDpi gives 1500; half that density gives 750.
    const double pixelFactorDistance = dpi / kReferenceDpi * kReferenceDistance;
    if (distance == 0.0 || pixelFactorDistance <= 0.0) return {};
    // Unit view direction, a right vector turned by `angle` in the ground
    // plane, and the down vector right x view.
    const double vx = viewX / distance;
    const double vy = viewY / distance;
    const double vz = viewZ / distance;
    const double rx = std::cos(angle * kDegree);
    const double ry = std::sin(angle * kDegree);
    const double dx = ry * vz;
    const double dy = -rx * vz;
    const double dz = rx * vy - ry * vx;
    const double scale = distance / pixelFactorDistance;
    // The ray runs to a point half the eye height along the view, shifted by a·r + b·d scaled by
    // distance over the pixel factor distance. Example: eye 1000 straight above the centre, angle
    // 0, dpi 326: scale 2/3, and a = 150 gives ray (100, 0, −500), which meets z = 0 at s = 2, 200
    // units from the centre.
    const double rayX = vx * eye.z * 0.5 + (rx * a + dx * b) * scale;
    const double rayY = vy * eye.z * 0.5 + (ry * a + dy * b) * scale;
    const double rayZ = vz * eye.z * 0.5 + dz * b * scale;
    // A ray parallel to the ground never meets it.
    if (rayZ == 0.0) return {};
    const double s = (groundZ - eye.z) / rayZ;
    // A non-positive s puts the hit at or behind the eye.
    if (s <= 0.0) return {};
    // Relative to the centre first, so that large world coordinates cancel exactly.
    return Vector3d{(eye.x - centre.x) + rayX * s, (eye.y - centre.y) + rayY * s,
                    (eye.z - centre.z) + rayZ * s};
}

GLCoord UnitConvertor::screen2FourByte(const GLCoord& camera, const Point& point, int width,
                                       int height, double pixelX, double pixelY) {
    // Screen y grows down while world y grows north, hence the minus. Example: width 800, point x
    // 500 and pixelX 10 give camera.x + 1000.
    const double x = camera.x + (point.x - width * 0.5) * pixelX;
    const double y = camera.y - (point.y - height * 0.5) * pixelY;
    return GLCoord(limitToWorld(x), limitToWorld(y), camera.z, true);
}

GLCoord UnitConvertor::screen2FourByte(const Point& point, const GLCoord& camera, double bearing,
                                       double tilt, double pixelX, double pixelY, int width,
                                       int height) {
    // The flat point is taken relative to the camera, bent by calcTilt, then turned by the bearing
    // about the camera.
    const GLCoord flat = screen2FourByte(camera, point, width, height, pixelX, pixelY);
    double tiltedX = 0.0;
    double tiltedY = 0.0;
    calcTilt(tilt, camera.z, flat.x - camera.x, flat.y - camera.y, &tiltedX, &tiltedY);
    // A counter-clockwise turn by the bearing; FourByte2Screen undoes it with −bearing.
    const double c = std::cos(bearing * kDegree);
    const double s = std::sin(bearing * kDegree);
    return GLCoord(camera.x + c * tiltedX - s * tiltedY, camera.y + s * tiltedX + c * tiltedY,
                   flat.z, true);
}

LatLng UnitConvertor::screen2LatLng(const Point& point, const GLCoord& camera, double bearing,
                                    double tilt, double pixelX, double pixelY, int width,
                                    int height) {
    const GLCoord ground =
        screen2FourByte(point, camera, bearing, tilt, pixelX, pixelY, width, height);
    return FourByte2LatLng(ground.x, ground.y);
}

Point UnitConvertor::FourByte2Screen(double x, double y, const GLCoord& camera, double bearing,
                                     double tilt, double pixelX, double pixelY, int width,
                                     int height) {
    const double c = std::cos(-bearing * kDegree);
    const double s = std::sin(-bearing * kDegree);
    // Point and camera are each cut to whole pixel cells before subtracting, so the offset is a
    // whole number of pixels. Example with pixelX 10 and bearing 0: camera x 1005 and point 1023
    // fall in cells 100 and 102, so dx = 20, two pixels right of the centre when untilted.
    const double dx = std::floor((std::floor((c * x - s * y) / pixelX) -
                                  std::floor((c * camera.x - s * camera.y) / pixelX)) *
                                 pixelX);
    const double dy = std::floor((std::floor((s * x + c * y) / pixelY) -
                                  std::floor((s * camera.x + c * camera.y) / pixelY)) *
                                 pixelY);
    double screenX = 0.0;
    double screenY = 0.0;
    calcTiltReverse(tilt, camera.z, dx, dy, &screenX, &screenY);
    // Back to screen axes: x to the right of the centre, y flipped to grow down.
    return Point(static_cast<int>(std::round(width * 0.5 + screenX / pixelX)),
                 static_cast<int>(std::round(height * 0.5 - screenY / pixelY)));
}

bool UnitConvertor::isBelowRayLimit(double tilt, double height, double dy) {
    // Offsets at or behind the foot point never reach the cap. Example: tilt 60, height 1000: dy
    // 364 gives 60 + 20 = 80, inside the limit; dy 1000 gives 60 + 45 = 105, beyond it.
    return dy <= 0.0 || tilt + std::atan(dy / height) * kDegreesPerRadian <= kMaxRayAngle;
}

void UnitConvertor::calcTilt(double tilt, double height, double dx, double dy, double* x,
                             double* y) {
    const double t = tilt * kDegree;
    const double rayAngle = std::atan(std::fabs(dy) / height) * kDegreesPerRadian;
    // Ahead, the tilt adds to the ray angle, capped at kMaxRayAngle; behind, it subtracts.
    // Example: tilt 60, height 1000, dy 1000 gives a 45-degree ray, capped to 85, so y = 1000 ·
    // (0.5 + 0.866 · 11.43) ≈ 10399; tilt 0 leaves (dx, dy) unchanged.
    const double farOrNear = dy > 0.0 ? std::min(tilt + rayAngle, kMaxRayAngle) : tilt - rayAngle;
    *y = dy * (std::cos(t) + std::sin(t) * std::tan(farOrNear * kDegree));
    *x = dx * (height + std::sin(t) * *y) / height;
}

void UnitConvertor::calcTiltReverse(double tilt, double height, double dx, double dy, double* x,
                                    double* y) {
    const double t = tilt * kDegree;
    // The factor that brings the tilted offset back; with tilt 0 it is 1 and the offset is
    // unchanged.
    const double k = height / (height + std::sin(t) * dy);
    *x = dx * k;
    *y = std::cos(t) * dy * k;
}

}  // namespace qiv
