#include "CameraUpdateApplier.h"

#include <algorithm>
#include <cmath>

#include "VeltarEngine.h"

namespace {

qiv::LatLng toLatLng(const QGeoCoordinate& coordinate) {
    return qiv::LatLng(coordinate.latitude(), coordinate.longitude());
}

// Shrinks the two insets of one axis so that `least` of `length` remains.
void keepRoom(double length, double least, qreal* first, qreal* second, double padding) {
    const double available = length - *first - *second - padding;
    if (available >= least) return;
    const double shrink = available / 2.0 - least / 2.0;
    *first += shrink;
    *second += shrink;
}

// Two world units (2^32 around the equator) in degrees: what the engine's
// rounding of a position to world units can move it.
constexpr double kWorldRounding = 2.0 * 360.0 / 4294967296.0;

// A target the engine took as asked reads back as asked, not as rounded
// to its world units.
qiv::CameraPosition keepAskedTarget(const qiv::CameraPosition& asked, qiv::CameraPosition placed) {
    if (std::fabs(placed.target.latitude - asked.target.latitude) <= kWorldRounding &&
        std::fabs(placed.target.longitude - asked.target.longitude) <= kWorldRounding) {
        placed.target = asked.target;
    }
    return placed;
}

}  // namespace

CameraUpdateApplier::CameraUpdateApplier(qiv::VeltarEngine& engine, const View& view)
    : m_engine(engine), m_view(view) {}

float CameraUpdateApplier::limitZoom(double zoom) const {
    return std::clamp(float(zoom), m_view.minZoom, m_view.maxZoom);
}

QPointF CameraUpdateApplier::fixedPoint(const QPointF& point) const {
    const QPointF centre = QPointF(m_view.points.width(), m_view.points.height()) * m_view.scale / 2.0;
    return QPointF(point.x() == -1.0 ? centre.x() : point.x() * m_view.scale,
                   point.y() == -1.0 ? centre.y() : point.y() * m_view.scale);
}

qiv::CameraPosition CameraUpdateApplier::place(const qiv::CameraPosition& camera, double dx, double dy) {
    return place(camera, dx, dy, fixedPoint(QPointF(-1.0, -1.0)));
}

qiv::CameraPosition CameraUpdateApplier::place(const qiv::CameraPosition& camera, double dx,
                                               double dy, const QPointF& anchor) {
    const qiv::Point pixel(int(anchor.x()), int(anchor.y()));
    // Without padding the plain move, whose report of the movable area's
    // border the padded move's second step would clear.
    if (m_view.offset.isNull()) return m_engine.setPosition(camera, float(dx), float(dy), pixel);
    return m_engine.setPositionWithPadding(camera, float(dx), float(dy), pixel,
                                           float(m_view.offset.x()), float(m_view.offset.y()));
}

qiv::CameraPosition CameraUpdateApplier::apply(const QIVCameraUpdate& update,
                                               qiv::CameraPosition camera) {
    if (update.zoom != 0.0) camera.zoom = limitZoom(update.zoom);
    if (update.delta != 0.0) camera.zoom = limitZoom(camera.zoom + update.delta);
    if (update.targetExist) camera.target = toLatLng(update.target);
    if (update.camera) {
        camera.target = toLatLng(update.camera->target());
        camera.zoom = limitZoom(update.camera->zoom());
        camera.bearing = update.camera->bearing();
        camera.tilt = update.camera->viewingAngle();
    }
    if (update.bounds) return fit(update, camera);
    const qiv::CameraPosition placed =
        place(camera, update.moveX, update.moveY, fixedPoint(update.targetPoint));
    return update.moveX == 0.0 && update.moveY == 0.0 ? keepAskedTarget(camera, placed) : placed;
}

QMarginsF CameraUpdateApplier::fitInsets(const QIVCameraUpdate& update) const {
    auto orPadding = [&update](qreal side) { return side == -1.0 ? update.padding : side; };
    qreal left = orPadding(update.edgeInsets.left());
    qreal top = orPadding(update.edgeInsets.top());
    qreal right = orPadding(update.edgeInsets.right());
    qreal bottom = orPadding(update.edgeInsets.bottom());
    keepRoom(m_view.points.width(), kLeastFitPoints, &left, &right,
             m_view.padding.left() + m_view.padding.right());
    keepRoom(m_view.points.height(), kLeastFitPoints, &top, &bottom,
             m_view.padding.top() + m_view.padding.bottom());
    return QMarginsF(left, top, right, bottom);
}

qiv::CameraPosition CameraUpdateApplier::fit(const QIVCameraUpdate& update,
                                             qiv::CameraPosition camera) {
    const QMarginsF insets = fitInsets(update);
    const double width = (m_view.points.width() - insets.left() - insets.right() -
                          m_view.padding.left() - m_view.padding.right()) * m_view.scale;
    const double height = (m_view.points.height() - insets.top() - insets.bottom() -
                           m_view.padding.top() - m_view.padding.bottom()) * m_view.scale;
    const qiv::BoundingBox box(toLatLng(update.bounds->southWest()),
                               toLatLng(update.bounds->northEast()));
    // The engine finds the deepest level at which the box fits the room,
    // north up and untilted; the view's limits then apply.
    const qiv::CameraPosition fitted = m_engine.setPosition(box, int(width), int(height));
    camera = qiv::CameraPosition(fitted.target, limitZoom(fitted.zoom), 0.0, 0.0);
    // Centred in the room the insets leave: a move by (dx, dy) pixels shifts
    // the map's content the other way, so a larger left inset moves it by
    // half the difference to the right.
    const double dx = m_view.scale * (insets.right() - insets.left()) / 2.0;
    const double dy = m_view.scale * (insets.bottom() - insets.top()) / 2.0;
    return place(camera, dx, dy);
}
