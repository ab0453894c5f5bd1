#ifndef TOLKMAPS_QT_INFOWINDOWVIEW_H
#define TOLKMAPS_QT_INFOWINDOWVIEW_H

#include <QLabel>
#include <QString>
#include <QWidget>

// The standard info window: a balloon with the title (bold, 17 points, one
// line) and below it the snippet (14 points, wrapped), 5 points from the
// edges, with a pointer under its middle whose tip is the widget's
// bottom centre.
class InfoWindowView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 5;
    static constexpr int kSmallestWidth = 60;
    static constexpr int kPointerHeight = 10;
    static constexpr int kLargestText = 300;

    InfoWindowView(const QString& title, const QString& snippet, QWidget* map);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_snippet;
};

#endif
