#include "QIVCircle.h"

#include "OverlayConversion.h"
#include "VeltarEngine.h"

namespace {
bool isOrigin(const QGeoCoordinate& position) {
    return position.latitude() == 0.0 && position.longitude() == 0.0;
}
}  // namespace

QIVCircle* QIVCircle::circleWithPosition(const QGeoCoordinate& position, double radius, QObject* parent) {
    if (!(radius > 0.0) || !position.isValid() || isOrigin(position)) return nullptr;
    auto* circle = new QIVCircle(parent);
    circle->m_position = position;
    circle->m_radius = radius;
    return circle;
}

QIVCircle::QIVCircle(QObject* parent) : QIVOverlay(parent) {}

QIVCircle::~QIVCircle() = default;

void QIVCircle::setPosition(const QGeoCoordinate& position) {
    m_position = position;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVCircle::setRadius(double radius) {
    m_radius = radius;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVCircle::setStrokeWidth(double width) {
    m_strokeWidth = width;
    updateStroke();
}

void QIVCircle::setStrokeColor(const QColor& color) {
    m_strokeColor = color;
    updateStroke();
}

void QIVCircle::updateStroke() {
    updateEngine([this](qiv::VeltarEngine& engine) {
        qiv::UserDataController& objects = engine.getUserDataController();
        objects.setUserLineWidth(engineId(), float(m_strokeWidth));
        objects.setUserLineColor(engineId(), OverlayConversion::color(m_strokeColor));
    });
}

void QIVCircle::setFillColor(const QColor& color) {
    m_fillColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserPolyColor(engineId(), OverlayConversion::color(m_fillColor));
    });
}

void QIVCircle::addToEngine(qiv::VeltarEngine& engine) {
    if (!m_position.isValid() || isOrigin(m_position) || !(m_radius > 0.0)) {
        removeFromEngine(engine);
        return;
    }
    engine.getUserDataController().addCircle(engineId(), OverlayConversion::world(m_position), m_radius,
                                             OverlayConversion::color(m_fillColor),
                                             OverlayConversion::color(m_strokeColor), float(m_strokeWidth),
                                             float(zIndex()), isVisible());
}

void QIVCircle::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeCircle(engineId());
}
