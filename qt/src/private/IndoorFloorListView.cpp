#include "IndoorFloorListView.h"

#include <QFont>
#include <algorithm>

#include "FloorNames.h"

namespace {

QString floorText(int floor) {
    const auto name = qiv::FloorNames::FloorValueToFloorName(floor);
    return name ? QString::fromStdString(*name) : QString::number(floor);
}

}  // namespace

IndoorFloorListView::IndoorFloorListView(QWidget* parent) : QListWidget(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    // The selected floor's row in blue, the others in black.
    setStyleSheet(QStringLiteral("QListWidget { background: rgba(255, 255, 255, 230); border-radius: 4px; }"
                                 "QListWidget::item:selected { background: rgba(0, 122, 255, 40); color: rgb(0, 122, 255); }"));
    QFont rows = font();
    rows.setPixelSize(15);
    rows.setBold(true);
    setFont(rows);
    connect(this, &QListWidget::itemClicked, this, &IndoorFloorListView::chooseRow);
    hide();
}

void IndoorFloorListView::setFloors(const QList<int>& floors, int selected) {
    QList<int> top = floors;
    std::sort(top.begin(), top.end(), std::greater<int>());
    const QSignalBlocker quiet(this);
    clear();
    for (int floor : top) {
        auto* row = new QListWidgetItem(floorText(floor), this);
        row->setData(kFloorRole, floor);
        row->setTextAlignment(Qt::AlignCenter);
        row->setSizeHint(QSize(kWidth, kRowHeight));
    }
    const int shown = std::max(kFewestRows, std::min<int>(static_cast<int>(top.size()), kMostRows));
    setFixedSize(kWidth, shown * kRowHeight + 2 * frameWidth());
    markSelected(selected);
}

void IndoorFloorListView::markSelected(int floor) {
    const int row = rowOf(floor);
    const QSignalBlocker quiet(this);
    setCurrentRow(row);
    if (row >= 0) scrollToItem(item(row));
}

int IndoorFloorListView::rowOf(int floor) const {
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(kFloorRole).toInt() == floor) return row;
    }
    return -1;
}

void IndoorFloorListView::chooseRow(QListWidgetItem* item) {
    // The row's own value, never its name: names are not unique.
    const int floor = item->data(kFloorRole).toInt();
    markSelected(floor);
    emit floorChosen(floor);
}
