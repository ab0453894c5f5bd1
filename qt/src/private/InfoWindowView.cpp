/*
 * Lays out and paints the info window. The constructor styles the two labels, measures their text
 * to place them and to size the widget with room for the pointer. paintEvent draws one outline: a
 * white rounded balloon joined with a triangle whose tip is at the bottom centre.
 */
#include "InfoWindowView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr int kTitlePoints = 17;
constexpr int kSnippetPoints = 14;
constexpr qreal kCornerRadius = 5.0;

// The text's size within the largest text box, on one line or wrapped.
QSize measured(const QLabel& label, bool wrapped) {
    // Empty text measures as an empty size, which later hides its label.
    if (label.text().isEmpty()) return QSize();
    const int flags = wrapped ? Qt::TextWordWrap : Qt::TextSingleLine;
    // With TextWordWrap the snippet breaks lines within kLargestText points of width.
    const QRect box(0, 0, InfoWindowView::kLargestText, InfoWindowView::kLargestText);
    return QFontMetrics(label.font()).boundingRect(box, flags, label.text()).size();
}
}  // namespace

InfoWindowView::InfoWindowView(const QString& title, const QString& snippet, QWidget* map)
    : QWidget(map), m_title(new QLabel(title, this)), m_snippet(new QLabel(snippet, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSize(kTitlePoints);
    m_title->setFont(titleFont);
    QFont snippetFont = font();
    snippetFont.setPointSize(kSnippetPoints);
    m_snippet->setFont(snippetFont);
    m_snippet->setWordWrap(true);
    for (QLabel* label : {m_title, m_snippet}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        // Clicks pass through the labels to the window itself.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QSize titleSize = measured(*m_title, false);
    const QSize snippetSize = measured(*m_snippet, true);
    // For example, a title 80 points wide and a snippet 120 wide give 130 points, and two empty
    // texts give the smallest width of 60.
    const int width = std::max(std::max(titleSize.width(), snippetSize.width()) + 2 * kMargin, kSmallestWidth);
    // Three margins: above the title, between the texts and below the snippet. A title 20 points
    // high with a snippet 34 high gives 69.
    const int height = titleSize.height() + snippetSize.height() + 3 * kMargin;
    m_title->setGeometry(QRect(QPoint(kMargin, kMargin), titleSize));
    // The snippet starts one margin below the title's bottom.
    m_snippet->setGeometry(QRect(QPoint(kMargin, titleSize.height() + 2 * kMargin), snippetSize));
    m_title->setVisible(!titleSize.isEmpty());
    m_snippet->setVisible(!snippetSize.isEmpty());
    // The extra kPointerHeight at the bottom is where the pointer is drawn.
    resize(width, height + kPointerHeight);
}

void InfoWindowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset puts the 1-point pen on pixel centres. The balloon leaves the pointer's
    // strip free.
    const QRectF balloon(0.5, 0.5, width() - 1.0, height() - kPointerHeight - 1.0);
    QPainterPath shape;
    shape.addRoundedRect(balloon, kCornerRadius, kCornerRadius);
    const qreal middle = width() / 2.0;
    QPainterPath pointer;
    // The base starts 1 point inside the balloon, so the two shapes overlap. It is 2 ×
    // kPointerHeight = 20 points wide.
    pointer.moveTo(middle - kPointerHeight, balloon.bottom() - 1.0);
    pointer.lineTo(middle, height());
    pointer.lineTo(middle + kPointerHeight, balloon.bottom() - 1.0);
    pointer.closeSubpath();
    // The union is drawn as one outline, with no line across the join.
    shape = shape.united(pointer);
    painter.setPen(QPen(QColor(120, 120, 120), 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
}
