#include "QIVPolygon.h"

#include <cmath>

#include "OverlayConversion.h"
#include "VeltarEngine.h"

namespace {
constexpr int kFewestRingCoordinates = 3;
}  // namespace

QIVPolygon* QIVPolygon::polygonWithPath(const QIVPath& path, QObject* parent) {
    if (path.count() < kFewestRingCoordinates) return nullptr;
    auto* polygon = new QIVPolygon(parent);
    polygon->m_path = path;
    return polygon;
}

QIVPolygon::QIVPolygon(QObject* parent) : QIVOverlay(parent) {}

QIVPolygon::~QIVPolygon() = default;

void QIVPolygon::setPath(const QIVPath& path) {
    m_path = path;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVPolygon::setHoles(const QList<QIVPath>& holes) {
    m_holes = holes;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVPolygon::setStrokeWidth(double width) {
    m_strokeWidth = std::abs(width);
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineWidth(engineId(), float(int(m_strokeWidth)));
    });
}

void QIVPolygon::setStrokeColor(const QColor& color) {
    m_strokeColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineColor(engineId(), OverlayConversion::color(m_strokeColor));
    });
}

void QIVPolygon::setFillColor(const QColor& color) {
    m_fillColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserPolyColor(engineId(), OverlayConversion::color(m_fillColor));
    });
}

std::vector<std::vector<double>> QIVPolygon::engineHoles() const {
    std::vector<std::vector<double>> holes;
    for (const QIVPath& hole : m_holes) {
        if (hole.count() >= kFewestRingCoordinates) holes.push_back(OverlayConversion::world(hole));
    }
    return holes;
}

void QIVPolygon::addToEngine(qiv::VeltarEngine& engine) {
    // A path too short for an area shows none; an add replaces in one step.
    if (m_path.count() < kFewestRingCoordinates) {
        removeFromEngine(engine);
        return;
    }
    engine.getUserDataController().addPolygon(engineId(), OverlayConversion::world(m_path), engineHoles(),
                                              OverlayConversion::color(m_fillColor), int(std::abs(m_strokeWidth)),
                                              OverlayConversion::color(m_strokeColor), float(zIndex()), isVisible());
}

void QIVPolygon::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removePolygon(engineId());
}
