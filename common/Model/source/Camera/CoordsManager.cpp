/*
 * Keeps one camera state and rebuilds all of it on every move. A move converts the target to world
 * units, sets the camera height from the zoom level through the ZController, derives the world
 * size of a pixel from that height, applies the anchor correction and the drag, and clamps the
 * camera to the movable area and then to the world. It then recomputes the four ground corners
 * and, from them, the tile keys. Box fits reuse the same move: they step the level down from the
 * top until a test on the new corners passes, then refine it tenfold per pass.
 */
#include "CoordsManager.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "TileSystem.h"
#include "UnitConvertor.h"
#include "ViewTileSelector.h"
#include "WorldPlane.h"

namespace qiv {

namespace {
// Bounds given to the ZController and used by box fitting: a fit starts at kMaxLevel and never
// tries a level below kMinLevel.
const uint32_t kMaxLevel = 21;
const uint32_t kMinLevel = 2;
// Box fitting refines the level until its step would drop to this.
const double kFinestFitStep = 0.00001;

// Rotates (dx, dy) by `bearing` degrees about (originX, originY).
GLCoord rotatedCorner(double originX, double originY, double dx, double dy, double bearing) {
    // Positive bearings turn offsets counterclockwise in the y-north frame: at 90 degrees the
    // offset (1, 0) east becomes (0, 1) north.
    const double c = std::cos(bearing * kDegree);
    const double s = std::sin(bearing * kDegree);
    return GLCoord(originX + dx * c - dy * s, originY + dx * s + dy * c, 0.0, true);
}
}  // namespace

CoordsManager::CoordsManager() : m_zController(kMaxLevel, kMinLevel, kWorldUnits) {}

void CoordsManager::setWindowSize(int width, int height, float fieldOfView, double dpi) {
    // The new size, angle and density reach pixelSize and the corners only when the next
    // setPosition recomputes them.
    m_coords.width = width;
    m_coords.height = height;
    m_coords.fieldOfView = fieldOfView;
    m_coords.dpi = dpi > 0.0 ? dpi : kReferenceDpi;
}

void CoordsManager::setPosition(const CameraPosition& position, Point anchor, float dx, float dy) {
    // Checked before anything changes, so a refused move leaves every field as it was.
    if (!position.isFinite() || !std::isfinite(dx) || !std::isfinite(dy)) {
        K7D_LOG_WARNING("camera move refused, not finite: latitude", position.target.latitude,
                        "longitude", position.target.longitude, "zoom", position.zoom, "tilt",
                        position.tilt, "bearing", position.bearing, "drag", dx, dy);
        return;
    }
    // Read before the camera changes: `before` is the offset from the old camera point to the
    // ground under the anchor.
    const bool placedBefore = isPlaced();
    const PointLF before = placedBefore ? calcPointDist(anchor) : PointLF();

    double x = 0.0;
    double y = 0.0;
    UnitConvertor::Latlng2FourByte(position.target, &x, &y);
    double level = position.zoom;
    const double height = m_zController.level2Zoom(level);
    m_coords.camera = GLCoord(x, y, height, true);
    // The zoom is stored as a float, the tilt clamped to 0..kMaxTilt and the bearing kept
    // unbounded.
    m_coords.position = CameraPosition(position.target, static_cast<float>(level),
                                       std::clamp<double>(position.tilt, 0.0, kMaxTilt),
                                       position.bearing);
    // Must follow the camera assignment, since calcScreen2World derives the pixel size from
    // camera.z.
    m_coords.pixelSize = calcScreen2World(1.0, 1.0);

    // The anchor's offset under the new zoom, tilt and bearing is subtracted from the old one;
    // adding the difference to the camera keeps the ground under the anchor at its old offset from
    // the target. Example: the anchor ground was 100 units east of the camera and is 50 after
    // zooming in, so the camera moves 50 east.
    const PointLF offset = placedBefore ? before - calcPointDist(anchor) : PointLF();
    move(offset, dx, dy);
    // The world clamp runs after the movable-area clamp inside move, so it has the last say on the
    // camera; the corners and then the keys are built from that final camera, in that order.
    keepInsideWorld();
    updateVisibleRegion();
    updateQuadKeys();
}

void CoordsManager::setPosition(const BoundingBox& box, int padding) {
    if (!acceptBox(box)) return;
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    UnitConvertor::Latlng2FourByte(box.southWest, &west, &south);
    UnitConvertor::Latlng2FourByte(box.northEast, &east, &north);
    // The lambda runs after each trial move. With tilt and bearing 0 the near-left corner is the
    // view's south-west and far-right its north-east. Example: 10 units per pixel and padding 20
    // give a margin of 200 units on every side.
    fitToBox(box, [&]() {
        const double margin = m_coords.pixelSize.x * padding;
        const GLCoord& nearLeft = m_coords.visibleRegion[1];
        const GLCoord& farRight = m_coords.visibleRegion[3];
        return nearLeft.x <= west - margin && nearLeft.y <= south - margin &&
               farRight.x >= east + margin && farRight.y >= north + margin;
    });
}

void CoordsManager::setPosition(const BoundingBox& box, int width, int height) {
    if (!acceptBox(box)) return;
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    UnitConvertor::Latlng2FourByte(box.southWest, &west, &south);
    UnitConvertor::Latlng2FourByte(box.northEast, &east, &north);
    // Besides lying inside the view, the box spans must fit the given pixels: at 5 units per pixel
    // and width 100, east - west may be at most 500.
    fitToBox(box, [&]() {
        const GLCoord& nearLeft = m_coords.visibleRegion[1];
        const GLCoord& farRight = m_coords.visibleRegion[3];
        const double pixel = m_coords.pixelSize.x;
        return west >= nearLeft.x && south >= nearLeft.y && east <= farRight.x &&
               north <= farRight.y && north - south <= pixel * height &&
               east - west <= pixel * width;
    });
}

float CoordsManager::calcZoomLevel(double level, float scale) const {
    // Goes through camera height: the level's height divided by scale is turned back into a level,
    // so scale 2 halves the height.
    const double height = m_zController.level2Zoom(level);
    if (scale > 0.0f) return static_cast<float>(zoom2Level(height / scale));
    return static_cast<float>(level);
}

double CoordsManager::zoom2Level(double height) const {
    return m_zController.zoom2Level(height);
}

double CoordsManager::level2Zoom(double level) const {
    return m_zController.level2Zoom(level);
}

int CoordsManager::setZoomLevelBeginValue(int level, int height) {
    return m_zController.setZoomLevelBeginValue(level, height);
}

int CoordsManager::getZoomLevelBeginValue(int level) const {
    return m_zController.getZoomLevelBeginValue(level);
}

void CoordsManager::setMovableArea(const LatLng& southWest, const LatLng& northEast) {
    if (!southWest.isFinite() || !northEast.isFinite()) {
        K7D_LOG_WARNING("movable area refused, not finite");
        return;
    }
    m_coords.movableSouthWest = southWest;
    m_coords.movableNorthEast = northEast;
}

LatLng CoordsManager::screen2LatLng(const Point& point) const {
    if (!isPlaced()) return m_coords.position.target;
    return UnitConvertor::screen2LatLng(point, m_coords.camera, m_coords.position.bearing,
                                        m_coords.position.tilt, m_coords.pixelSize.x,
                                        m_coords.pixelSize.y, m_coords.width, m_coords.height);
}

Point CoordsManager::LatLng2Screen(const LatLng& latLng) const {
    if (!isPlaced()) return Point(m_coords.width / 2, m_coords.height / 2);
    double x = 0.0;
    double y = 0.0;
    UnitConvertor::Latlng2FourByte(latLng, &x, &y);
    return UnitConvertor::FourByte2Screen(x, y, m_coords.camera, m_coords.position.bearing,
                                          m_coords.position.tilt, m_coords.pixelSize.x,
                                          m_coords.pixelSize.y, m_coords.width, m_coords.height);
}

void CoordsManager::getCameraCoord(GLCoord* camera) const {
    *camera = m_coords.camera;
}

CameraPosition CoordsManager::getCameraPosition() const {
    return m_coords.position;
}

void CoordsManager::getQuadList(std::vector<std::string>* quadKeys) const {
    *quadKeys = m_coords.quadKeys;
}

void CoordsManager::getVisibleRegion(std::array<GLCoord, 4>* region) const {
    *region = m_coords.visibleRegion;
}

void CoordsManager::getPixel2FourByteDist(Vector3d* pixelSize) const {
    *pixelSize = m_coords.pixelSize;
}

bool CoordsManager::isOutOfArea() const {
    return m_coords.outOfArea;
}

bool CoordsManager::groundFillsView() const { return m_coords.groundFillsView; }

PointLF CoordsManager::calcPointDist(const Point& point) const {
    if (!isPlaced()) return PointLF();
    // Projects the pixel onto the ground with the current bearing and tilt, then drops z and
    // subtracts the camera's x and y.
    const GLCoord ground = UnitConvertor::screen2FourByte(
        point, m_coords.camera, m_coords.position.bearing, m_coords.position.tilt,
        m_coords.pixelSize.x, m_coords.pixelSize.y, m_coords.width, m_coords.height);
    return PointLF(ground.x - m_coords.camera.x, ground.y - m_coords.camera.y);
}

Vector3d CoordsManager::calcScreen2World(double a, double b) const {
    const GLCoord& camera = m_coords.camera;
    // The eye is the camera and the centre is the ground straight below it, so the result ignores
    // tilt and bearing and depends on camera height, window size, field of view and density.
    const GLCoord eye(camera.x, camera.y, camera.z, true);
    const GLCoord centre(camera.x, camera.y, 0.0, true);
    return UnitConvertor::Screen2World(a, b, 0.0, 0.0, eye, centre, m_coords.width, m_coords.height,
                                       m_coords.fieldOfView, m_coords.dpi);
}

bool CoordsManager::isPlaced() const {
    // A default Vector3d has x 0 and only setPosition writes pixelSize, so this turns true at the
    // first accepted move.
    return m_coords.pixelSize.x != 0.0;
}

bool CoordsManager::acceptBox(const BoundingBox& box) {
    if (box.isFinite()) return true;
    K7D_LOG_WARNING("camera fit refused, box not finite:", box.southWest.latitude,
                    box.southWest.longitude, box.northEast.latitude, box.northEast.longitude);
    return false;
}

void CoordsManager::move(const PointLF& offset, float dx, float dy) {
    // The drag is turned by minus the bearing from screen axes to world axes. With bearing 0, dx
    // pixels move the camera dx times px east and dy pixels (screen y down) move it dy times py
    // south; offset is already in world units and is added unturned.
    const double s = std::sin(-m_coords.position.bearing * kDegree);
    const double c = std::cos(-m_coords.position.bearing * kDegree);
    const double px = m_coords.pixelSize.x;
    const double py = m_coords.pixelSize.y;
    m_coords.camera.x += offset.x + (px * dx * c - py * dy * s);
    m_coords.camera.y += offset.y - (px * dx * s + py * dy * c);
    // The target is refreshed before the movable-area clamp, which compares in degrees.
    setTargetFromCamera();
    m_coords.outOfArea = keepInMovableArea();
}

bool CoordsManager::keepInMovableArea() {
    const LatLng& southWest = m_coords.movableSouthWest;
    const LatLng& northEast = m_coords.movableNorthEast;
    // Equal corners are the no-limit case, so the default area (both 0, 0) clamps nothing.
    if (southWest == northEast) return false;
    LatLng& target = m_coords.position.target;
    const LatLng limited(
        TileSystem::Clip(target.latitude, southWest.latitude, northEast.latitude),
        TileSystem::Clip(target.longitude, southWest.longitude, northEast.longitude));
    // Only a real change moves the camera and reports out-of-area; the camera x and y are rebuilt
    // from the clamped target while its height stays.
    if (limited == target) return false;
    target = limited;
    UnitConvertor::Latlng2FourByte(target, &m_coords.camera.x, &m_coords.camera.y);
    return true;
}

void CoordsManager::keepInsideWorld() {
    // Half the view's extent in world units, from the pixel size at the screen centre. Example:
    // 1000 units per pixel and width 800 keep camera.x at least 400000 from each edge; a view
    // wider than the world pins camera.x at halfWidth, as the max is applied last.
    const double halfWidth = m_coords.pixelSize.x * m_coords.width / 2.0;
    const double halfHeight = m_coords.pixelSize.y * m_coords.height / 2.0;
    GLCoord& camera = m_coords.camera;
    camera.x = std::max(std::min(camera.x, kMaxWorldCoord - halfWidth), halfWidth);
    camera.y = std::max(std::min(camera.y, kMaxWorldCoord - halfHeight), halfHeight);
    setTargetFromCamera();
}

void CoordsManager::updateVisibleRegion() {
    const GLCoord& camera = m_coords.camera;
    const int width = m_coords.width;
    const int height = m_coords.height;
    const double px = m_coords.pixelSize.x;
    const double py = m_coords.pixelSize.y;
    const double tilt = m_coords.position.tilt;
    const GLCoord bottomLeft =
        UnitConvertor::screen2FourByte(camera, Point(0, height), width, height, px, py);
    const GLCoord topRight =
        UnitConvertor::screen2FourByte(camera, Point(width, 0), width, height, px, py);
    const double ox = (bottomLeft.x + topRight.x) / 2.0;
    const double oy = (bottomLeft.y + topRight.y) / 2.0;

    // Far half-width and far distance, near half-width (negative) and near distance.
    double farX = 0.0;
    double farY = 0.0;
    double nearX = 0.0;
    double nearY = 0.0;
    // calcTilt turns the flat half-extents into the tilted ones at the camera height.
    UnitConvertor::calcTilt(tilt, camera.z, topRight.x - ox, topRight.y - oy, &farX, &farY);
    UnitConvertor::calcTilt(tilt, camera.z, bottomLeft.x - ox, bottomLeft.y - oy, &nearX, &nearY);
    // Edges are limited to the world before rotating: x through limitToWorld, y through Clip to
    // 0..kWorldUnits.
    const double farRight = limitToWorld(ox + farX);
    const double farLeft = limitToWorld(ox - farX);
    const double nearRight = limitToWorld(ox - nearX);
    const double nearLeft = limitToWorld(ox + nearX);
    const double farLine = TileSystem::Clip(oy + farY, 0.0, kWorldUnits);
    const double nearLine = TileSystem::Clip(oy + nearY, 0.0, kWorldUnits);
    // Exact equality means no edge was limited, so the trapezoid lies wholly inside the world.
    const bool insideWorld = farRight == ox + farX && farLeft == ox - farX && nearRight == ox - nearX &&
                             nearLeft == ox + nearX && farLine == oy + farY && nearLine == oy + nearY;
    m_coords.groundFillsView =
        insideWorld && UnitConvertor::isBelowRayLimit(tilt, camera.z, topRight.y - oy);

    const double bearing = m_coords.position.bearing;
    std::array<GLCoord, 4>& region = m_coords.visibleRegion;
    // The order far-left, near-left, near-right, far-right is what the box fits and tile selection
    // read; nearX is negative, so ox - nearX is the near right edge.
    region[0] = rotatedCorner(ox, oy, farLeft - ox, farLine - oy, bearing);
    region[1] = rotatedCorner(ox, oy, nearLeft - ox, nearLine - oy, bearing);
    region[2] = rotatedCorner(ox, oy, nearRight - ox, nearLine - oy, bearing);
    region[3] = rotatedCorner(ox, oy, farRight - ox, farLine - oy, bearing);
}

void CoordsManager::updateQuadKeys() {
    ViewTileSelector::View view;
    // The fractional zoom is truncated: a zoom of 14.7 selects tiles of level 14.
    view.level = static_cast<int>(m_coords.position.zoom);
    view.camera = m_coords.camera;
    view.tilt = m_coords.position.tilt;
    view.bearing = m_coords.position.bearing;
    view.region = m_coords.visibleRegion;
    m_coords.quadKeys = ViewTileSelector::select(view);
}

void CoordsManager::setTargetFromCamera() {
    // Only x and y map back to a position; the camera height is left as it is.
    m_coords.position.target = UnitConvertor::FourByte2LatLng(m_coords.camera.x, m_coords.camera.y);
}

double CoordsManager::searchFittingLevel(const LatLng& target, double level, double step,
                                         const std::function<bool()>& fits) {
    // The screen centre is the anchor and the target never changes, so each try changes only the
    // level.
    const Point anchor(m_coords.width / 2, m_coords.height / 2);
    double tried = level;
    // Each level is computed from k rather than by repeated subtraction, so errors do not add up.
    // Example: level 21 and step 1 try 21, 20 and so on down to 2. If nothing fits, the camera
    // stays at the last level tried; if `level` is already below kMinLevel, nothing is tried and
    // `level` is returned.
    for (int k = 0; level - k * step >= kMinLevel; ++k) {
        tried = level - k * step;
        setPosition(CameraPosition(target, tried, 0.0, 0.0), anchor, 0.0f, 0.0f);
        if (fits()) break;
    }
    return tried;
}

void CoordsManager::fitToBox(const BoundingBox& box, const std::function<bool()>& fits) {
    // The target is the mean of the corners in degrees.
    const LatLng target((box.southWest.latitude + box.northEast.latitude) / 2.0,
                        (box.southWest.longitude + box.northEast.longitude) / 2.0);
    double step = 1.0;
    // A first pass in whole levels from the top; if 21 already fits, or nothing fits down to the
    // minimum, there is nothing to refine.
    double level = searchFittingLevel(target, kMaxLevel, step, fits);
    while (level > kMinLevel && level < kMaxLevel && step / 10.0 > kFinestFitStep) {
        // Restarts one step above the fitting level, a level that did not fit, with a tenth of the
        // step. Example: a fit at 14 tries 15, 14.9, 14.8 and so on; a fit at 14.3 then tries
        // 14.4, 14.39 and so on. The last setPosition call leaves the camera at the result.
        level = searchFittingLevel(target, level + step, step / 10.0, fits);
        step /= 10.0;
    }
}

}  // namespace qiv
