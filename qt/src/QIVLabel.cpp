#include "QIVLabel.h"

#include <algorithm>
#include <memory>

#include "K7DataAdp.h"
#include "K7DataAnc.h"
#include "K7DataAns.h"
#include "K7DataAnt.h"
#include "K7DataCnr.h"
#include "K7DataCtg.h"
#include "K7DataFtn.h"
#include "K7DataIu1.h"
#include "K7DataLgt.h"
#include "K7DataLnc.h"
#include "K7DataLnw.h"
#include "K7DataMgn.h"
#include "K7DataPyc.h"
#include "K7DataRmc.h"
#include "K7DataRmw.h"
#include "K7DataVtc.h"
#include "KitResources.h"
#include "OverlayConversion.h"
#include "QIVLabelPrivate.h"
#include "VeltarEngine.h"

namespace {

template <class Record, class Value>
void append(K7DataCtg& group, const Value& value) {
    auto* record = new Record();
    record->editContents() = value;
    group.addContents(record);
}

_K7D_STR_COLOR packed(const QColor& color) {
    const qiv::UserDataController::Color components = OverlayConversion::color(color);
    return {uint8_t(components[0]), uint8_t(components[1]), uint8_t(components[2]), uint8_t(components[3])};
}

// The style group the engine renders the label's text with.
std::unique_ptr<K7DataCtg> styleOf(const QIVLabel& label) {
    auto style = std::make_unique<K7DataCtg>();
    append<K7DataAns>(*style, uint16_t(label.textSize()));
    append<K7DataAnc>(*style, packed(label.textColor()));
    append<K7DataVtc>(*style, uint8_t(label.textdirection()));
    append<K7DataAdp>(*style, uint8_t(label.textposition()));
    append<K7DataAnt>(*style, label.text().toStdString());
    append<K7DataLgt>(*style, std::string("jpn"));
    append<K7DataFtn>(*style, KitResources::labelFont().toStdString());
    append<K7DataCnr>(*style, float(label.cornerSize()));
    K7D_STR_POSITION<uint16_t> padding;
    padding.x = uint16_t(label.backgroundPadding().x());
    padding.y = uint16_t(label.backgroundPadding().y());
    append<K7DataMgn>(*style, padding);
    append<K7DataRmw>(*style, uint8_t(label.edgeWidth()));
    append<K7DataRmc>(*style, packed(label.edgeColor()));
    append<K7DataLnw>(*style, float(label.strokeWidth()));
    append<K7DataLnc>(*style, packed(label.strokeColor()));
    append<K7DataPyc>(*style, packed(label.backgroundColor()));
    return style;
}

bool is32Bit(const QImage& image) { return !image.isNull() && image.depth() == 32; }

// The icons up to the first one that is not 32-bit colour.
std::vector<K7DataIu1> iconsOf(const QList<QImage>& images) {
    int usable = 0;
    while (usable < images.size() && is32Bit(images.at(usable))) ++usable;
    std::vector<K7DataIu1> icons(static_cast<size_t>(usable));
    for (int i = 0; i < usable; ++i) OverlayConversion::toIcon(images.at(i), icons[size_t(i)]);
    return icons;
}

}  // namespace

QIVLabel* QIVLabel::textWithText(const QString& text, const QGeoCoordinate& anchor, QObject* parent) {
    if (anchor.latitude() == 0.0 && anchor.longitude() == 0.0) return nullptr;
    auto* label = new QIVLabel(parent);
    label->d->m_text = text;
    label->d->m_anchor = anchor;
    return label;
}

QIVLabel::QIVLabel(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVLabelPrivate>()) {}

QIVLabel::~QIVLabel() = default;

QGeoCoordinate QIVLabel::anchor() const { return d->m_anchor; }

void QIVLabel::setAnchor(const QGeoCoordinate& anchor) {
    d->m_anchor = anchor;
    updateEngine([this](qiv::VeltarEngine& engine) {
        const std::array<double, 2> position = OverlayConversion::world(d->m_anchor);
        engine.getUserDataController().setUserPosition(engineId(), position[0], position[1]);
    });
}

double QIVLabel::bearing() const { return d->m_bearing; }

void QIVLabel::setBearing(double bearing) {
    d->m_bearing = bearing;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserBearing(engineId(), d->m_bearing);
    });
}

QList<QImage> QIVLabel::icons() const { return d->m_icons; }

void QIVLabel::setIcons(const QList<QImage>& icons) {
    d->m_icons = icons;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserIcon(engineId(), iconsOf(d->m_icons));
    });
}

qint64 QIVLabel::textposition() const { return d->m_textPosition; }

void QIVLabel::setTextposition(qint64 position) {
    d->m_textPosition = position;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserDrawPosition(engineId(), int(d->m_textPosition));
    });
    updateText();
}

QString QIVLabel::text() const { return d->m_text; }

void QIVLabel::setText(const QString& text) {
    d->m_text = text;
    updateText();
}

double QIVLabel::textSize() const { return d->m_textSize; }

void QIVLabel::setTextSize(double size) {
    d->m_textSize = std::min(size, kLargestSize);
    updateText();
}

QColor QIVLabel::textColor() const { return d->m_textColor; }

void QIVLabel::setTextColor(const QColor& color) {
    d->m_textColor = color;
    updateText();
}

QColor QIVLabel::backgroundColor() const { return d->m_backgroundColor; }

void QIVLabel::setBackgroundColor(const QColor& color) {
    d->m_backgroundColor = color;
    updateText();
}

QColor QIVLabel::strokeColor() const { return d->m_strokeColor; }

void QIVLabel::setStrokeColor(const QColor& color) {
    d->m_strokeColor = color;
    updateText();
}

double QIVLabel::strokeWidth() const { return d->m_strokeWidth; }

void QIVLabel::setStrokeWidth(double width) {
    d->m_strokeWidth = std::min(width, kLargestSize);
    updateText();
}

QColor QIVLabel::edgeColor() const { return d->m_edgeColor; }

void QIVLabel::setEdgeColor(const QColor& color) {
    d->m_edgeColor = color;
    updateText();
}

double QIVLabel::edgeWidth() const { return d->m_edgeWidth; }

void QIVLabel::setEdgeWidth(double width) {
    d->m_edgeWidth = width;
    updateText();
}

double QIVLabel::cornerSize() const { return d->m_cornerSize; }

void QIVLabel::setCornerSize(double size) {
    d->m_cornerSize = size;
    updateText();
}

QPointF QIVLabel::backgroundPadding() const { return d->m_backgroundPadding; }

void QIVLabel::setBackgroundPadding(const QPointF& padding) {
    d->m_backgroundPadding = padding;
    updateText();
}

qint64 QIVLabel::textdirection() const { return d->m_textDirection; }

void QIVLabel::setTextdirection(qint64 direction) {
    d->m_textDirection = direction;
    updateText();
}

bool QIVLabel::force() const { return d->m_force; }

void QIVLabel::setForce(bool force) {
    d->m_force = force;
    updateText();
}

void QIVLabel::updateText() {
    updateEngine([this](qiv::VeltarEngine& engine) {
        qiv::UserDataController& objects = engine.getUserDataController();
        objects.setUserForce(engineId(), d->m_force);
        const std::unique_ptr<K7DataCtg> style = styleOf(*this);
        objects.setUserText(engineId(), {style.get()});
    });
}

void QIVLabel::addToEngine(qiv::VeltarEngine& engine) {
    if (d->m_anchor.latitude() == 0.0 && d->m_anchor.longitude() == 0.0) return;
    const std::unique_ptr<K7DataCtg> style = styleOf(*this);
    qiv::UserDataController::Label label;
    label.position = OverlayConversion::world(d->m_anchor);
    label.textPosition = int(d->m_textPosition);
    label.texts = {style.get()};
    label.icons = iconsOf(d->m_icons);
    label.bearing = float(d->m_bearing);
    label.force = d->m_force;
    engine.getUserDataController().addLabel(engineId(), label, float(zIndex()), isVisible());
}

void QIVLabel::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeLabel(engineId());
}
