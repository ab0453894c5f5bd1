/*
 * Builds and drives the floor picker. setFloors fills the rows highest first, sizes the widget and
 * marks the selection. rowOf and markSelected find and select a row by the floor value it stores
 * under kFloorRole. Touches on the viewport are handled by hand: a finger that slides past
 * GestureArena's tap slop scrolls the rows, and a still finger chooses the row under it through
 * chooseRow, the same path as a mouse click.
 */
#include "IndoorFloorListView.h"

#include <QFont>
#include <QScrollBar>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

#include "FloorNames.h"
#include "GestureArena.h"

namespace {

QString floorText(int floor) {
    // A floor with no name in FloorNames shows its bare number.
    const auto name = qiv::FloorNames::FloorValueToFloorName(floor);
    return name ? QString::fromStdString(*name) : QString::number(floor);
}

}  // namespace

IndoorFloorListView::IndoorFloorListView(QWidget* parent) : QListWidget(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    // The selected floor's row in blue, the others in black.
    setStyleSheet(
        QStringLiteral("QListWidget { background: rgba(255, 255, 255, 230); border-radius: 4px; }"
                       "QListWidget::item:selected { background: rgba(0, 122, 255, 40); color: "
                       "rgb(0, 122, 255); }"));
    QFont rows = font();
    rows.setPixelSize(15);
    rows.setBold(true);
    setFont(rows);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    connect(this, &QListWidget::itemClicked, this, &IndoorFloorListView::chooseRow);
    hide();
}

void IndoorFloorListView::setFloors(const QList<int>& floors, int selected) {
    QList<int> top = floors;
    // Descending, so floors {1, -1, 3} become rows 3, 1, -1.
    std::sort(top.begin(), top.end(), std::greater<int>());
    // The list's own signals stay quiet while it is cleared, refilled and reselected.
    const QSignalBlocker quiet(this);
    clear();
    for (int floor : top) {
        auto* row = new QListWidgetItem(floorText(floor), this);
        row->setData(kFloorRole, floor);
        row->setTextAlignment(Qt::AlignCenter);
        row->setSizeHint(QSize(kWidth, kRowHeight));
    }
    // The height follows the row count within the limits. One floor still gives two rows of
    // height, four floors give four rows, and ten floors give seven rows (7 × 36 = 252 points plus
    // the frame) and scroll.
    const int shown = std::max(kFewestRows, std::min<int>(static_cast<int>(top.size()), kMostRows));
    setFixedSize(kWidth, shown * kRowHeight + 2 * frameWidth());
    markSelected(selected);
}

void IndoorFloorListView::markSelected(int floor) {
    const int row = rowOf(floor);
    const QSignalBlocker quiet(this);
    // A row of -1 leaves no current row when the floor is not listed.
    setCurrentRow(row);
    if (row >= 0) scrollToItem(item(row));
}

int IndoorFloorListView::rowOf(int floor) const {
    // A linear scan, so with duplicate floor values the first row wins.
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(kFloorRole).toInt() == floor) return row;
    }
    return -1;
}

void IndoorFloorListView::chooseRow(QListWidgetItem* item) {
    // The row's own value, never its name: names are not unique.
    const int floor = item->data(kFloorRole).toInt();
    // The row is marked before the signal, so receivers already see it selected.
    markSelected(floor);
    emit floorChosen(floor);
}

// Only the four touch types are taken here. Everything else, mouse clicks included, goes to
// QListWidget, which turns a click into itemClicked.
bool IndoorFloorListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            break;
        default:
            return QListWidget::viewportEvent(event);
    }
    auto* touch = static_cast<QTouchEvent*>(event);
    // The touch is accepted and true is returned, so the list consumes it.
    event->accept();
    if (touch->points().isEmpty()) return true;
    // Only the first point is followed, and any extra fingers are ignored.
    const QPointF position = touch->points().first().position();
    if (event->type() == QEvent::TouchBegin) {
        // Keeps the start point and the scroll value at that moment, so later moves scroll
        // relative to both.
        m_touch = Touch{position, verticalScrollBar()->value()};
    } else if (event->type() == QEvent::TouchUpdate) {
        touchMoved(position);
    } else if (event->type() == QEvent::TouchEnd) {
        touchLifted(position);
    } else {
        // A cancelled touch neither scrolls further nor taps.
        m_touch.reset();
    }
    return true;
}

void IndoorFloorListView::touchMoved(const QPointF& position) {
    if (!m_touch) return;
    const double travel = position.y() - m_touch->start.y();
    // Once the touch passes the slop it stays a scroll, even if the finger comes back. For
    // example, start y 100 and now 115 give a travel of 15, which exceeds 10, so the scroll bar
    // goes to scrolledFrom − 15.
    if (std::abs(travel) > GestureArena::kTapSlop) m_touch->scrolling = true;
    // The rows move with the finger.
    if (m_touch->scrolling) verticalScrollBar()->setValue(m_touch->scrolledFrom - int(std::lround(travel)));
}

void IndoorFloorListView::touchLifted(const QPointF& position) {
    if (!m_touch) return;
    const bool tap = !m_touch->scrolling;
    // The touch is cleared before chooseRow, so a slot reacting to floorChosen finds no touch left
    // over.
    m_touch.reset();
    if (!tap) return;
    // itemAt gives null below the last row, and then nothing is chosen.
    if (QListWidgetItem* row = itemAt(position.toPoint())) chooseRow(row);
}
