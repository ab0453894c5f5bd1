/*
 * Turns the map's metres per point into a round distance label and a bar stretched to match it,
 * and draws both. Example: 3 metres per point makes the 80-point bar cover 240 m, so rowFor picks
 * "500m" with a stretch of 500 / 240 ≈ 2.08, a bar of about 167 points. updateScaleBar resizes the
 * widget to the wider of the bar and the label and repaints only when the row changes.
 */
#include "ScaleBarView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

struct Limit {
    double metres;
    const char* label;
};

constexpr Limit kLimits[] = {
    {5, "5m"},           {10, "10m"},         {20, "20m"},       {50, "50m"},
    {100, "100m"},       {200, "200m"},       {500, "500m"},     {1000, "1km"},
    {2000, "2km"},       {5000, "5km"},       {10000, "10km"},   {20000, "20km"},
    {50000, "50km"},     {100000, "100km"},   {200000, "200km"}, {500000, "500km"},
    {1000000, "1000km"}, {2000000, "2000km"},
};

constexpr int kFontPixels = 12;
constexpr double kBarTop = 17.0;
constexpr double kBarThickness = 3.0;
constexpr double kTick = 6.0;
constexpr double kMargin = 3.0;
constexpr int kHeight = 24;

}  // namespace

ScaleBarView::Row ScaleBarView::rowFor(double metres) {
    for (const Limit& limit : kLimits) {
        // The comparison is strict, so exactly 1000 m gives "2km" with a stretch of 2, and the
        // stretch is always above 1.
        if (limit.metres > metres) {
            return Row{QString::fromLatin1(limit.label), float(limit.metres / metres)};
        }
    }
    return Row{};
}

ScaleBarView::ScaleBarView(QWidget* parent) : QWidget(parent) {
    // The map under the bar keeps getting every press and touch.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(int(kBaseWidth + 2 * kMargin), kHeight);
}

void ScaleBarView::updateScaleBar(double metresPerPoint) {
    // Zero, negative or non-finite input gives the empty row, which stops the bar from drawing.
    const Row row = std::isfinite(metresPerPoint) && metresPerPoint > 0.0
                        ? rowFor(kBaseWidth * metresPerPoint)
                        : Row{};
    // The same row on every frame costs no resize or repaint.
    if (row.label == m_row.label && row.stretch == m_row.stretch) return;
    m_row = row;
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    const int text = QFontMetrics(font).horizontalAdvance(m_row.label);
    resize(int(std::ceil(std::max(barWidth(), double(text)) + 2 * kMargin)), kHeight);
    update();
}

void ScaleBarView::paintEvent(QPaintEvent*) {
    // An empty label draws nothing, though the widget keeps its last size.
    if (m_row.label.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(kFontPixels);
    // Dark ink with a light halo reads on any map colour.
    const QColor ink(40, 44, 52);
    const QColor halo(255, 255, 255, 220);
    QPainterPath text;
    text.addText(QPointF(kMargin + 1.0, kFontPixels + 1.0), font, m_row.label);
    // The halo is stroked before the fill, so the ink stays on top of it.
    painter.strokePath(text, QPen(halo, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, ink);

    const double left = kMargin;
    const double right = kMargin + barWidth();
    const double bottom = kBarTop + kBarThickness;
    QPainterPath bar;
    // The path runs up the left tick, along the bottom and up the right tick, one open line.
    bar.moveTo(left, bottom - kTick);
    bar.lineTo(left, bottom);
    bar.lineTo(right, bottom);
    bar.lineTo(right, bottom - kTick);
    // A wide halo stroke goes first, then a thinner ink stroke over it.
    painter.strokePath(
        bar, QPen(halo, kBarThickness + 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.strokePath(bar,
                       QPen(ink, kBarThickness - 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}
