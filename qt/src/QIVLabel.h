#ifndef TOLKMAPS_QT_QIVLABEL_H
#define TOLKMAPS_QT_QIVLABEL_H

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include "QIVOverlay.h"

/// A text with optional icons standing at a coordinate, drawn by the map over
/// its own labels; unless forced it gives way where it would overlap another.
class TOLKMAPS_QT_EXPORT QIVLabel : public QIVOverlay {
    Q_OBJECT

public:
    /// Text positions beside the icons.
    enum TextPosition { Center = 0, Right = 1, Left = 2, Top = 3, Bottom = 4 };
    /// The largest text size and stroke width a setter keeps.
    static constexpr double kLargestSize = 100.0;

    /// Null when the anchor is (0, 0); text size 10, all colours (1, 1, 1, 0),
    /// widths, corner size and padding 0, text below the icons, no icons.
    /// The caller owns it.
    static QIVLabel* textWithText(const QString& text, const QGeoCoordinate& anchor, QObject* parent = nullptr);
    /// An empty label at (0, 0) with the defaults of textWithText.
    explicit QIVLabel(QObject* parent = nullptr);
    ~QIVLabel() override;

    ///@{
    /// The coordinate the label stands on (WGS 84 degrees).
    QGeoCoordinate anchor() const { return m_anchor; }
    void setAnchor(const QGeoCoordinate& anchor);
    ///@}
    ///@{
    /// The text, in lines separated by line feeds.
    QString text() const { return m_text; }
    void setText(const QString& text);
    ///@}
    ///@{
    /// Points, at most kLargestSize.
    double textSize() const { return m_textSize; }
    void setTextSize(double size);
    ///@}
    ///@{
    /// The colour of the glyphs.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    ///@}
    ///@{
    /// The plate behind the text; a transparent plate has no padding and
    /// square corners.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    ///@}
    ///@{
    /// The colour of the frame line around the plate.
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    ///@}
    ///@{
    /// The frame line's width in pixels of the label image, truncated to a
    /// whole pixel, at most kLargestSize; 0 draws no frame.
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The colour of the halo around each glyph.
    QColor edgeColor() const { return m_edgeColor; }
    void setEdgeColor(const QColor& color);
    ///@}
    ///@{
    /// The halo's width in pixels of the label image, truncated to a whole
    /// pixel (0 .. 255); 0 draws no halo.
    double edgeWidth() const { return m_edgeWidth; }
    void setEdgeWidth(double width);
    ///@}
    ///@{
    /// The radius of the plate's corners in pixels of the label image, at
    /// most half the plate's height and width.
    double cornerSize() const { return m_cornerSize; }
    void setCornerSize(double size);
    ///@}
    ///@{
    /// The space between text and frame, x on the left and right, y above
    /// and below, in whole pixels of the label image (0 .. 65535).
    QPointF backgroundPadding() const { return m_backgroundPadding; }
    void setBackgroundPadding(const QPointF& padding);
    ///@}
    ///@{
    /// Degrees clockwise.
    double bearing() const { return m_bearing; }
    void setBearing(double bearing);
    ///@}
    ///@{
    /// Where the text stands beside the icons, a TextPosition; it also
    /// aligns the lines. Default: Bottom.
    qint64 textposition() const { return m_textPosition; }
    void setTextposition(qint64 position);
    ///@}
    ///@{
    /// 0 sets the text in horizontal lines stacked top to bottom, any other
    /// value in vertical columns read right to left. Default: 0.
    qint64 textdirection() const { return m_textDirection; }
    void setTextdirection(qint64 direction);
    ///@}
    ///@{
    /// Drawn in order; the list ends before the first image that cannot be
    /// read as 32-bit colour.
    QList<QImage> icons() const { return m_icons; }
    void setIcons(const QList<QImage>& icons);
    ///@}
    ///@{
    /// Shown even where it overlaps other labels. Default: false.
    bool force() const { return m_force; }
    void setForce(bool force);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    /// Renders the text again with the current style.
    void updateText();

    QGeoCoordinate m_anchor;
    QString m_text;
    double m_textSize = 10.0;
    QColor m_textColor = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.0f);
    QColor m_backgroundColor = m_textColor;
    QColor m_strokeColor = m_textColor;
    double m_strokeWidth = 0.0;
    QColor m_edgeColor = m_textColor;
    double m_edgeWidth = 0.0;
    double m_cornerSize = 0.0;
    QPointF m_backgroundPadding;
    double m_bearing = 0.0;
    qint64 m_textPosition = Bottom;
    qint64 m_textDirection = 0;
    QList<QImage> m_icons;
    bool m_force = false;
};

#endif
