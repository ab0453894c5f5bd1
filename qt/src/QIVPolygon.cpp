/*
 * Keeps a polygon's outer ring, holes, stroke and fill, and mirrors them to the engine of its map.
 * A path or hole change re-adds the whole polygon, since addToEngine replaces the engine object in
 * one step. Stroke and fill changes go through the engine's per-object setters. A ring needs at
 * least three coordinates: a shorter outer ring takes the polygon off the engine, and shorter
 * holes are left out.
 */
#include "QIVPolygon.h"

#include <cmath>

#include "OverlayConversion.h"
#include "QIVPolygonPrivate.h"
#include "VeltarEngine.h"

namespace {
constexpr int kFewestRingCoordinates = 3;
}  // namespace

QIVPolygon* QIVPolygon::polygonWithPath(const QIVPath& path, QObject* parent) {
    // Returns null for a path of fewer than three coordinates, so a polygon made here starts with
    // an area; setPath can still give it a shorter one later.
    if (path.count() < kFewestRingCoordinates) return nullptr;
    auto* polygon = new QIVPolygon(parent);
    polygon->d->m_path = path;
    return polygon;
}

QIVPolygon::QIVPolygon(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVPolygonPrivate>()) {}

QIVPolygon::~QIVPolygon() = default;

const QIVPath& QIVPolygon::path() const { return d->m_path; }

void QIVPolygon::setPath(const QIVPath& path) {
    if (path == d->m_path) return;
    d->m_path = path;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit pathChanged(path);
}

const QList<QIVPath>& QIVPolygon::holes() const { return d->m_holes; }

void QIVPolygon::setHoles(const QList<QIVPath>& holes) {
    if (holes == d->m_holes) return;
    d->m_holes = holes;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit holesChanged(holes);
}

double QIVPolygon::strokeWidth() const { return d->m_strokeWidth; }

void QIVPolygon::setStrokeWidth(double width) {
    // Compared and stored as an absolute value: setting -2 after 2 is no change and emits nothing.
    if (std::abs(width) == d->m_strokeWidth) return;
    d->m_strokeWidth = std::abs(width);
    updateEngine([this](qiv::VeltarEngine& engine) {
        // The engine gets the width truncated to whole units: 2.7 is sent as 2, while the getter
        // still returns 2.7.
        engine.getUserDataController().setUserLineWidth(engineId(), float(int(d->m_strokeWidth)));
    });
    emit strokeWidthChanged(d->m_strokeWidth);
}

QColor QIVPolygon::strokeColor() const { return d->m_strokeColor; }

void QIVPolygon::setStrokeColor(const QColor& color) {
    if (color == d->m_strokeColor) return;
    d->m_strokeColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineColor(engineId(), OverlayConversion::color(d->m_strokeColor));
    });
    emit strokeColorChanged(color);
}

QColor QIVPolygon::fillColor() const { return d->m_fillColor; }

void QIVPolygon::setFillColor(const QColor& color) {
    if (color == d->m_fillColor) return;
    d->m_fillColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserPolyColor(engineId(), OverlayConversion::color(d->m_fillColor));
    });
    emit fillColorChanged(color);
}

std::vector<std::vector<double>> QIVPolygon::engineHoles() const {
    std::vector<std::vector<double>> holes;
    for (const QIVPath& hole : d->m_holes) {
        // Holes under three coordinates are dropped rather than refusing the polygon.
        if (hole.count() >= kFewestRingCoordinates) holes.push_back(OverlayConversion::world(hole));
    }
    return holes;
}

void QIVPolygon::addToEngine(qiv::VeltarEngine& engine) {
    // A path too short for an area shows none; an add replaces in one step.
    if (d->m_path.count() < kFewestRingCoordinates) {
        removeFromEngine(engine);
        return;
    }
    // Sends the full state (ring, kept holes, fill, truncated stroke width, stroke colour, z-index
    // and visibility), so a re-add after a path change loses no earlier setter's value.
    engine.getUserDataController().addPolygon(engineId(), OverlayConversion::world(d->m_path), engineHoles(),
                                              OverlayConversion::color(d->m_fillColor), int(std::abs(d->m_strokeWidth)),
                                              OverlayConversion::color(d->m_strokeColor), float(zIndex()), isVisible());
}

void QIVPolygon::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removePolygon(engineId());
}
