/*
 * Mirrors a label's properties into the engine's user data controller. Each setter stores its
 * value through `changes`, returns early when it is equal, then pushes only the affected part. The
 * anchor moves the engine object; bearing, icons and text position have their own calls; every
 * style property goes through updateText, which resends force and the whole TextStyle. addToEngine
 * builds the full label from the same styleOf and iconsOf helpers, so partial updates and full
 * adds send the same values. A label whose anchor is exactly (0, 0) has no engine object.
 */
#include "QIVLabel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "KitResources.h"
#include "OverlayConversion.h"
#include "QIVLabelPrivate.h"
#include "VeltarEngine.h"

namespace {

// A style value the engine can take: it holds each field within its own
// range, but converting a double beyond int's or float's range is
// undefined, so huge values stop at a bound far past every field's range
// and NaN gives 0.
double bounded(double value) {
    // 1 << 24 is 16777216, which both int and float hold exactly: 1e300 becomes 16777216,
    // −infinity becomes −16777216.
    constexpr double kBound = 1 << 24;
    return std::isnan(value) ? 0.0 : std::clamp(value, -kBound, kBound);
}

// The label's text and its style as the engine draws it.
qiv::UserDataController::TextStyle styleOf(const QIVLabel& label) {
    qiv::UserDataController::TextStyle style;
    style.text = label.text().toStdString();
    // The language tag and font are fixed for every label; only the fields below follow the
    // properties.
    style.language = "jpn";
    style.fontPath = KitResources::labelFont().toStdString();
    // int() truncates toward zero, so a text size of 10.9 is sent as 10.
    style.size = int(bounded(label.textSize()));
    style.color = OverlayConversion::color(label.textColor());
    style.direction = int(label.textdirection());
    style.position = int(label.textposition());
    style.cornerSize = float(bounded(label.cornerSize()));
    const QPointF padding = label.backgroundPadding();
    style.padding = {int(bounded(padding.x())), int(bounded(padding.y()))};
    style.edgeWidth = int(bounded(label.edgeWidth()));
    style.edgeColor = OverlayConversion::color(label.edgeColor());
    style.strokeWidth = float(bounded(label.strokeWidth()));
    style.strokeColor = OverlayConversion::color(label.strokeColor());
    style.backgroundColor = OverlayConversion::color(label.backgroundColor());
    return style;
}

// Stores `value` in `field`; false when it held that value already.
template <class Value>
bool changes(Value& field, const Value& value) {
    // Compares with operator==; for doubles a NaN never equals itself, so setting NaN counts as a
    // change every time.
    if (field == value) return false;
    field = value;
    return true;
}

// A label there is not drawn.
bool isOrigin(const QGeoCoordinate& anchor) { return anchor.latitude() == 0.0 && anchor.longitude() == 0.0; }

bool is32Bit(const QImage& image) { return !image.isNull() && image.depth() == 32; }

// The icons up to the first one that is not 32-bit colour.
std::vector<qiv::UserDataController::Icon> iconsOf(const QList<QImage>& images) {
    std::vector<qiv::UserDataController::Icon> icons;
    // The loop stops at the first image that is null or not 32 bits deep: [32-bit A, 8-bit B,
    // 32-bit C] sends only A.
    for (int i = 0; i < images.size() && is32Bit(images.at(i)); ++i) {
        icons.push_back(OverlayConversion::icon(images.at(i)));
    }
    return icons;
}

}  // namespace

QIVLabel* QIVLabel::textWithText(const QString& text, const QGeoCoordinate& anchor, QObject* parent) {
    // Only the exact origin is refused; an empty text is accepted.
    if (isOrigin(anchor)) return nullptr;
    auto* label = new QIVLabel(parent);
    label->d->m_text = text;
    label->d->m_anchor = anchor;
    return label;
}

QIVLabel::QIVLabel(QObject* parent) : QIVOverlay(parent), d(std::make_unique<QIVLabelPrivate>()) {}

QIVLabel::~QIVLabel() = default;

QGeoCoordinate QIVLabel::anchor() const { return d->m_anchor; }

void QIVLabel::setAnchor(const QGeoCoordinate& anchor) {
    // Read before `changes` overwrites the anchor, since the update needs to know whether the old
    // anchor had an engine object.
    const bool wasAdded = !isOrigin(d->m_anchor);
    if (!changes(d->m_anchor, anchor)) return;
    updateEngine([this, wasAdded](qiv::VeltarEngine& engine) {
        // A label at (0, 0) has no engine object to move.
        if (!wasAdded || isOrigin(d->m_anchor)) {
            addToEngine(engine);
            return;
        }
        const std::array<double, 2> position = OverlayConversion::world(d->m_anchor);
        engine.getUserDataController().setUserPosition(engineId(), position[0], position[1]);
    });
    emit anchorChanged(d->m_anchor);
}

double QIVLabel::bearing() const { return d->m_bearing; }

void QIVLabel::setBearing(double bearing) {
    if (!changes(d->m_bearing, bearing)) return;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserBearing(engineId(), d->m_bearing);
    });
    emit bearingChanged(d->m_bearing);
}

QList<QImage> QIVLabel::icons() const { return d->m_icons; }

void QIVLabel::setIcons(const QList<QImage>& icons) {
    if (!changes(d->m_icons, icons)) return;
    updateEngine([this](qiv::VeltarEngine& engine) {
        // iconsOf runs when the update runs, on the icons stored at that moment.
        engine.getUserDataController().setUserIcon(engineId(), iconsOf(d->m_icons));
    });
    emit iconsChanged(d->m_icons);
}

qint64 QIVLabel::textposition() const { return d->m_textPosition; }

void QIVLabel::setTextposition(qint64 position) {
    if (!changes(d->m_textPosition, position)) return;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserDrawPosition(engineId(), int(d->m_textPosition));
    });
    // styleOf also carries the text position, so the style is resent after the draw position.
    updateText();
    emit textpositionChanged(d->m_textPosition);
}

QString QIVLabel::text() const { return d->m_text; }

void QIVLabel::setText(const QString& text) {
    if (!changes(d->m_text, text)) return;
    updateText();
    emit textChanged(d->m_text);
}

double QIVLabel::textSize() const { return d->m_textSize; }

void QIVLabel::setTextSize(double size) {
    // Only the upper end is limited: 250 is stored as 100, while a negative size passes here and
    // is bounded only when sent. std::min keeps a NaN, which styleOf then sends as 0.
    if (!changes(d->m_textSize, std::min(size, kLargestSize))) return;
    updateText();
    emit textSizeChanged(d->m_textSize);
}

QColor QIVLabel::textColor() const { return d->m_textColor; }

void QIVLabel::setTextColor(const QColor& color) {
    if (!changes(d->m_textColor, color)) return;
    updateText();
    emit textColorChanged(d->m_textColor);
}

QColor QIVLabel::backgroundColor() const { return d->m_backgroundColor; }

void QIVLabel::setBackgroundColor(const QColor& color) {
    if (!changes(d->m_backgroundColor, color)) return;
    updateText();
    emit backgroundColorChanged(d->m_backgroundColor);
}

QColor QIVLabel::strokeColor() const { return d->m_strokeColor; }

void QIVLabel::setStrokeColor(const QColor& color) {
    if (!changes(d->m_strokeColor, color)) return;
    updateText();
    emit strokeColorChanged(d->m_strokeColor);
}

double QIVLabel::strokeWidth() const { return d->m_strokeWidth; }

void QIVLabel::setStrokeWidth(double width) {
    if (!changes(d->m_strokeWidth, std::min(width, kLargestSize))) return;
    updateText();
    emit strokeWidthChanged(d->m_strokeWidth);
}

QColor QIVLabel::edgeColor() const { return d->m_edgeColor; }

void QIVLabel::setEdgeColor(const QColor& color) {
    if (!changes(d->m_edgeColor, color)) return;
    updateText();
    emit edgeColorChanged(d->m_edgeColor);
}

double QIVLabel::edgeWidth() const { return d->m_edgeWidth; }

void QIVLabel::setEdgeWidth(double width) {
    // Unlike strokeWidth, no upper limit is applied here; bounded() caps it only when it is sent.
    if (!changes(d->m_edgeWidth, width)) return;
    updateText();
    emit edgeWidthChanged(d->m_edgeWidth);
}

double QIVLabel::cornerSize() const { return d->m_cornerSize; }

void QIVLabel::setCornerSize(double size) {
    if (!changes(d->m_cornerSize, size)) return;
    updateText();
    emit cornerSizeChanged(d->m_cornerSize);
}

QPointF QIVLabel::backgroundPadding() const { return d->m_backgroundPadding; }

void QIVLabel::setBackgroundPadding(const QPointF& padding) {
    if (!changes(d->m_backgroundPadding, padding)) return;
    updateText();
    emit backgroundPaddingChanged(d->m_backgroundPadding);
}

qint64 QIVLabel::textdirection() const { return d->m_textDirection; }

void QIVLabel::setTextdirection(qint64 direction) {
    if (!changes(d->m_textDirection, direction)) return;
    updateText();
    emit textdirectionChanged(d->m_textDirection);
}

bool QIVLabel::force() const { return d->m_force; }

void QIVLabel::setForce(bool force) {
    // Force travels with the text update, since updateText also calls setUserForce.
    if (!changes(d->m_force, force)) return;
    updateText();
    emit forceChanged(d->m_force);
}

void QIVLabel::updateText() {
    updateEngine([this](qiv::VeltarEngine& engine) {
        qiv::UserDataController& objects = engine.getUserDataController();
        objects.setUserForce(engineId(), d->m_force);
        objects.setUserText(engineId(), {styleOf(*this)});
    });
}

void QIVLabel::addToEngine(qiv::VeltarEngine& engine) {
    // A label at the origin is removed rather than added, so moving it there takes it off the map.
    if (isOrigin(d->m_anchor)) {
        removeFromEngine(engine);
        return;
    }
    qiv::UserDataController::Label label;
    label.position = OverlayConversion::world(d->m_anchor);
    label.textPosition = int(d->m_textPosition);
    label.texts = {styleOf(*this)};
    label.icons = iconsOf(d->m_icons);
    label.bearing = float(d->m_bearing);
    label.force = d->m_force;
    engine.getUserDataController().addLabel(engineId(), label, float(zIndex()), isVisible());
}

void QIVLabel::removeFromEngine(qiv::VeltarEngine& engine) {
    engine.getUserDataController().removeLabel(engineId());
}
