#ifndef TOLKMAPS_QT_SCALEBARVIEW_H
#define TOLKMAPS_QT_SCALEBARVIEW_H

#include <QString>
#include <QWidget>

// The scale bar: a round distance and a bar as long as that distance on
// the map. It takes no input.
class ScaleBarView : public QWidget {
    Q_OBJECT

public:
    // The length of the unstretched bar (points).
    static constexpr double kBaseWidth = 80.0;

    // The distance to show for a bar covering `metres` unstretched: the
    // first of 5 m, 10 m, 20 m, 50 m ... 2000 km above it, and how much the
    // bar stretches to show it. Empty with stretch 0 from 2000 km on.
    struct Row {
        QString label;
        float stretch = 0.0f;
    };
    static Row rowFor(double metres);

    explicit ScaleBarView(QWidget* parent);

    // Follows the map's metres per point where the bar stands.
    void updateScaleBar(double metresPerPoint);
    QString label() const { return m_row.label; }
    // The bar's length now (points).
    double barWidth() const { return kBaseWidth * m_row.stretch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Row m_row;
};

#endif
