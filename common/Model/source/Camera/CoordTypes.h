#ifndef TOLKMAPS_MODEL_COORDTYPES_H
#define TOLKMAPS_MODEL_COORDTYPES_H

#include <cmath>
#include <string>

/// Small value types shared by the whole engine. World coordinates are the
/// four-byte plane: x grows east, y grows north, both 0 .. 2^32 over the
/// projected world. Screen coordinates are pixels, origin top-left, y down.
namespace qiv {

/// A geographic position in degrees.
class LatLng {
public:
    LatLng() = default;
    /// Latitude then longitude, degrees.
    LatLng(double lat, double lng) : latitude(lat), longitude(lng) {}
    virtual ~LatLng() = default;
    ///@{
    /// Exact comparison of both coordinates.
    bool operator==(const LatLng& other) const {
        return latitude == other.latitude && longitude == other.longitude;
    }
    bool operator!=(const LatLng& other) const { return !(*this == other); }
    ///@}
    /// Neither coordinate NaN nor infinite.
    bool isFinite() const { return std::isfinite(latitude) && std::isfinite(longitude); }

    /// Degrees north, -90 .. 90.
    double latitude = 0.0;
    /// Degrees east, -180 .. 180.
    double longitude = 0.0;
};

/// An x, y pair: the common part of Point and PointLF.
template <typename T>
class PointBase {
public:
    PointBase() = default;
    /// The point (`px`, `py`).
    PointBase(T px, T py) : x(px), y(py) {}
    virtual ~PointBase() = default;
    /// Exact comparison of x and y.
    bool operator==(const PointBase& other) const { return x == other.x && y == other.y; }
    /// Some coordinate differs.
    bool operator!=(const PointBase& other) const { return !(*this == other); }

    /// Across, in the frame of the subclass.
    T x = 0;
    /// Along the frame's second axis: down on a screen, north in the world.
    T y = 0;
};

/// A screen pixel (y down).
class Point : public PointBase<int> {
public:
    using PointBase<int>::PointBase;
    /// "xy(%d,%d)"
    virtual std::string toString() const;
};

/// A world point or world offset in four-byte units (y north).
class PointLF : public PointBase<double> {
public:
    using PointBase<double>::PointBase;
    /// "xy(%lf,%lf)"
    virtual std::string toString() const;
    /// The offset from `other` to this point.
    PointLF operator-(const PointLF& other) const { return PointLF(x - other.x, y - other.y); }
};

/// A direction or offset in world space, world units.
struct Vector3d {
    ///@{
    /// The components along the world's x (east), y (north) and z (up).
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    ///@}
    /// Exact comparison of the components.
    bool operator==(const Vector3d& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
};

/// A point in world space. For the camera, z is its height in world units;
/// on the ground z is 0. A default coordinate is all zero and not valid.
class GLCoord {
public:
    GLCoord() = default;
    /// The point (`px`, `py`, `pz`), valid or not.
    GLCoord(double px, double py, double pz, bool isValid) : x(px), y(py), z(pz), valid(isValid) {}
    virtual ~GLCoord() = default;
    /// Exact comparison of x, y, z and validity.
    bool operator==(const GLCoord& other) const {
        return x == other.x && y == other.y && z == other.z && valid == other.valid;
    }

    ///@{
    /// World units: x east, y north, z up.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    ///@}
    /// Whether the point is meaningful; a default coordinate is not.
    bool valid = false;
};

/// The smallest and largest x and y of `count` (at least 1) points, as valid
/// coordinates with z 0: the box around a view's corners.
void cornerBounds(const GLCoord* corners, int count, GLCoord& minimum, GLCoord& maximum);

/// Camera target, fractional zoom level, tilt from vertical and bearing, in degrees.
class CameraPosition {
public:
    CameraPosition() = default;
    /// The camera at `at`, zoom level `zoomLevel`, tilt and bearing in degrees.
    CameraPosition(const LatLng& at, double zoomLevel, double tiltDeg, double bearingDeg)
        : target(at), zoom(zoomLevel), tilt(tiltDeg), bearing(bearingDeg) {}
    virtual ~CameraPosition() = default;
    /// Exact comparison of every field.
    bool operator==(const CameraPosition& other) const {
        return target == other.target && zoom == other.zoom && tilt == other.tilt &&
               bearing == other.bearing;
    }
    /// Target, zoom, tilt and bearing all finite.
    bool isFinite() const {
        return target.isFinite() && std::isfinite(zoom) && std::isfinite(tilt) &&
               std::isfinite(bearing);
    }

    /// The coordinate at the centre of the view.
    LatLng target;
    /// The fractional zoom level; each level doubles the scale.
    double zoom = 0.0;
    /// Degrees from looking straight down.
    double tilt = 0.0;
    /// Degrees clockwise from north of the view's up direction.
    double bearing = 0.0;
};

/// A geographic box given by its south-west and north-east corners.
class BoundingBox {
public:
    BoundingBox() = default;
    /// The box from corner `sw` to corner `ne`.
    BoundingBox(const LatLng& sw, const LatLng& ne) : southWest(sw), northEast(ne) {}
    virtual ~BoundingBox() = default;
    /// Exact comparison of both corners.
    bool operator==(const BoundingBox& other) const {
        return southWest == other.southWest && northEast == other.northEast;
    }
    /// Both corners finite.
    bool isFinite() const { return southWest.isFinite() && northEast.isFinite(); }

    ///@{
    /// The corners with the smallest and with the largest coordinates.
    LatLng southWest;
    LatLng northEast;
    ///@}
};

/// A box in world units: west and east x, south and north y.
struct BoundingBox4 {
    ///@{
    /// The edges in world units: x of west and east, y of south and north.
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    ///@}
    /// Exact comparison of the edges.
    bool operator==(const BoundingBox4& other) const {
        return west == other.west && south == other.south && east == other.east &&
               north == other.north;
    }
};

}  // namespace qiv

#endif
