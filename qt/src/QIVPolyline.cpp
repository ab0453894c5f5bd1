#include "QIVPolyline.h"

#include <cmath>

#include "OverlayConversion.h"
#include "VeltarEngine.h"

QIVPolyline* QIVPolyline::polylineWithPath(const QIVPath& path, QObject* parent) {
    auto* polyline = new QIVPolyline(parent);
    polyline->m_path = path;
    return polyline;
}

QIVPolyline::QIVPolyline(QObject* parent) : QIVOverlay(parent) {}

QIVPolyline::~QIVPolyline() = default;

void QIVPolyline::setPath(const QIVPath& path) {
    m_path = path;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
}

void QIVPolyline::setStrokeWidth(double width) {
    m_strokeWidth = std::abs(width);
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineWidth(engineId(), float(m_strokeWidth));
    });
}

void QIVPolyline::setStrokeColor(const QColor& color) {
    m_strokeColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineColor(engineId(), OverlayConversion::color(m_strokeColor));
    });
}

void QIVPolyline::addToEngine(qiv::VeltarEngine& engine) {
    // A path too short for a line shows none; an add replaces in one step.
    if (m_path.count() < 2) {
        removeFromEngine(engine);
        return;
    }
    engine.getUserDataController().addPolyline(engineId(), OverlayConversion::color(m_strokeColor),
                                               OverlayConversion::world(m_path), float(std::abs(m_strokeWidth)),
                                               float(zIndex()), isVisible());
}

void QIVPolyline::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removePolyline(engineId());
}
