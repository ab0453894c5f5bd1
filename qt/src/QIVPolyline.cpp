/*
 * Keeps a polyline's path, width and colour in the private data and mirrors each change into the
 * engine's user-data controller under the overlay's engineId. A path change re-adds the whole line
 * through addToEngine, while width and colour changes patch the existing line in place. Each
 * setter returns early on an unchanged value and emits its signal only after handing the engine
 * update to updateEngine.
 */
#include "QIVPolyline.h"

#include <cmath>

#include "OverlayConversion.h"
#include "QIVPolylinePrivate.h"
#include "VeltarEngine.h"

// Takes the path without checking its length, so a path of 0 or 1 coordinates gives a polyline
// that addToEngine keeps out of the engine.
QIVPolyline* QIVPolyline::polylineWithPath(const QIVPath& path, QObject* parent) {
    auto* polyline = new QIVPolyline(parent);
    polyline->d->m_path = path;
    return polyline;
}

QIVPolyline::QIVPolyline(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVPolylinePrivate>()) {}

QIVPolyline::~QIVPolyline() = default;

const QIVPath& QIVPolyline::path() const { return d->m_path; }

void QIVPolyline::setPath(const QIVPath& path) {
    if (path == d->m_path) return;
    d->m_path = path;
    updateEngine([this](qiv::VeltarEngine& engine) { addToEngine(engine); });
    emit pathChanged(path);
}

double QIVPolyline::strokeWidth() const { return d->m_strokeWidth; }

void QIVPolyline::setStrokeWidth(double width) {
    // Compares magnitudes: with 10 stored, setStrokeWidth(-10) returns here with no signal, while
    // setStrokeWidth(-4) stores 4 and emits 4.
    if (std::abs(width) == d->m_strokeWidth) return;
    d->m_strokeWidth = std::abs(width);
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineWidth(engineId(), float(d->m_strokeWidth));
    });
    emit strokeWidthChanged(d->m_strokeWidth);
}

QColor QIVPolyline::strokeColor() const { return d->m_strokeColor; }

void QIVPolyline::setStrokeColor(const QColor& color) {
    if (color == d->m_strokeColor) return;
    d->m_strokeColor = color;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserLineColor(engineId(), OverlayConversion::color(d->m_strokeColor));
    });
    emit strokeColorChanged(color);
}

void QIVPolyline::addToEngine(qiv::VeltarEngine& engine) {
    // A path too short for a line shows none; an add replaces in one step.
    if (d->m_path.count() < 2) {
        removeFromEngine(engine);
        return;
    }
    engine.getUserDataController().addPolyline(engineId(), OverlayConversion::color(d->m_strokeColor),
                                               OverlayConversion::world(d->m_path), float(std::abs(d->m_strokeWidth)),
                                               float(zIndex()), isVisible());
}

void QIVPolyline::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removePolyline(engineId());
}
