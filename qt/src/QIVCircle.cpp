/*
 * Holds a circle's centre, radius and colours and mirrors them into the engine's user data through
 * updateEngine. Position and radius changes rebuild the whole circle with addToEngine; stroke and
 * fill changes send only their own values. A circle with no usable centre or radius is removed
 * from the engine instead of drawn. Each setter does nothing when the value is unchanged, and
 * otherwise emits its signal after the engine call.
 */
#include "QIVCircle.h"

#include "OverlayConversion.h"
#include "QIVCirclePrivate.h"
#include "VeltarEngine.h"

namespace {
// (0, 0) stands for "no position", so a circle centred exactly there is never drawn.
bool isOrigin(const QGeoCoordinate& position) {
    return position.latitude() == 0.0 && position.longitude() == 0.0;
}
}  // namespace

QIVCircle* QIVCircle::circleWithPosition(const QGeoCoordinate& position, double radius, QObject* parent) {
    // !(radius > 0.0) also rejects NaN.
    if (!(radius > 0.0) || !position.isValid() || isOrigin(position)) return nullptr;
    auto* circle = new QIVCircle(parent);
    // The fields are written directly, so no signal fires and no engine call is made at creation.
    circle->d->m_position = position;
    circle->d->m_radius = radius;
    return circle;
}

QIVCircle::QIVCircle(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVCirclePrivate>()) {}

QIVCircle::~QIVCircle() = default;

QGeoCoordinate QIVCircle::position() const { return d->m_position; }

void QIVCircle::setPosition(const QGeoCoordinate& position) {
    if (position == d->m_position) return;
    d->m_position = position;
    // addToEngine reads every field, so a move also resends the colours, width, z-index and
    // visibility.
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit positionChanged(position);
}

double QIVCircle::radius() const { return d->m_radius; }

void QIVCircle::setRadius(double radius) {
    if (radius == d->m_radius) return;
    d->m_radius = radius;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit radiusChanged(radius);
}

double QIVCircle::strokeWidth() const { return d->m_strokeWidth; }

void QIVCircle::setStrokeWidth(double width) {
    if (width == d->m_strokeWidth) return;
    d->m_strokeWidth = width;
    updateStroke();
    emit strokeWidthChanged(width);
}

QColor QIVCircle::strokeColor() const { return d->m_strokeColor; }

void QIVCircle::setStrokeColor(const QColor& color) {
    if (color == d->m_strokeColor) return;
    d->m_strokeColor = color;
    updateStroke();
    emit strokeColorChanged(color);
}

// Width and colour are sent together, so changing either one resends both.
void QIVCircle::updateStroke() {
    updateEngine([this](qiv::VeltarEngine& engine) {
        qiv::UserDataController& objects = engine.getUserDataController();
        objects.setUserLineWidth(engineId(), float(d->m_strokeWidth));
        objects.setUserLineColor(engineId(), OverlayConversion::color(d->m_strokeColor));
    });
}

QColor QIVCircle::fillColor() const { return d->m_fillColor; }

void QIVCircle::setFillColor(const QColor& color) {
    if (color == d->m_fillColor) return;
    d->m_fillColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserPolyColor(engineId(), OverlayConversion::color(d->m_fillColor));
    });
    emit fillColorChanged(color);
}

void QIVCircle::addToEngine(qiv::VeltarEngine& engine) {
    // This check is what turns setRadius(0) or a move to (0, 0) into removal; restoring a valid
    // value adds the circle again.
    if (!d->m_position.isValid() || isOrigin(d->m_position) || !(d->m_radius > 0.0)) {
        removeFromEngine(engine);
        return;
    }
    // The stroke width and z-index are narrowed to float for the engine.
    engine.getUserDataController().addCircle(engineId(), OverlayConversion::world(d->m_position), d->m_radius,
                                             OverlayConversion::color(d->m_fillColor),
                                             OverlayConversion::color(d->m_strokeColor), float(d->m_strokeWidth),
                                             float(zIndex()), isVisible());
}

void QIVCircle::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeCircle(engineId());
}
