#ifndef TOLKMAPS_QT_INDOORFLOORLISTVIEW_H
#define TOLKMAPS_QT_INDOORFLOORLISTVIEW_H

#include <QList>
#include <QListWidget>
#include <QPointF>
#include <optional>

// The floor picker: one row per floor of the focused buildings, the highest
// on top, each showing the floor's name (1F, M2F, B1F, RF) and carrying its
// floor value; the selected floor's row in blue. It shows up to seven rows
// (two at the least) and scrolls beyond. Choosing a row reports the row's
// floor value. A finger scrolls the rows and taps one; its touches never
// reach the map. GUI thread.
class IndoorFloorListView : public QListWidget {
    Q_OBJECT

public:
    // Height of one row in points.
    static constexpr int kRowHeight = 36;
    static constexpr int kWidth = 50;
    static constexpr int kMostRows = 7;
    static constexpr int kFewestRows = 2;
    // The role under which a row carries its floor value.
    static constexpr int kFloorRole = Qt::UserRole;

    explicit IndoorFloorListView(QWidget* parent);

    // Shows `floors` (floor values, any order) with `selected` marked;
    // resizes to the rows it shows. Reports nothing.
    void setFloors(const QList<int>& floors, int selected);
    // Marks the row of `floor`, if there is one.
    void markSelected(int floor);
    // The row of a floor value, or -1.
    int rowOf(int floor) const;

signals:
    // The user chose the row of `floor`.
    void floorChosen(int floor);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // Where a finger went down, the scroll position then, and whether it
    // has slid past a tap's slop (a scroll, not a tap).
    struct Touch {
        QPointF start;
        int scrolledFrom;
        bool scrolling = false;
    };

    void chooseRow(QListWidgetItem* item);
    void touchMoved(const QPointF& position);
    void touchLifted(const QPointF& position);

    std::optional<Touch> m_touch;
};

#endif
