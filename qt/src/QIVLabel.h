#ifndef TOLKMAPS_QT_QIVLABEL_H
#define TOLKMAPS_QT_QIVLABEL_H

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

#include "QIVOverlay.h"

class QIVLabelPrivate;

/// A text with optional icons standing at a coordinate, drawn by the map over
/// its own labels; unless forced it gives way where it would overlap another.
class TOLKMAPS_QT_EXPORT QIVLabel : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QGeoCoordinate anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double textSize READ textSize WRITE setTextSize NOTIFY textSizeChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor edgeColor READ edgeColor WRITE setEdgeColor NOTIFY edgeColorChanged)
    Q_PROPERTY(double edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY edgeWidthChanged)
    Q_PROPERTY(double cornerSize READ cornerSize WRITE setCornerSize NOTIFY cornerSizeChanged)
    Q_PROPERTY(QPointF backgroundPadding READ backgroundPadding WRITE setBackgroundPadding NOTIFY backgroundPaddingChanged)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing NOTIFY bearingChanged)
    Q_PROPERTY(qint64 textposition READ textposition WRITE setTextposition NOTIFY textpositionChanged)
    Q_PROPERTY(qint64 textdirection READ textdirection WRITE setTextdirection NOTIFY textdirectionChanged)
    Q_PROPERTY(QList<QImage> icons READ icons WRITE setIcons NOTIFY iconsChanged)
    Q_PROPERTY(bool force READ force WRITE setForce NOTIFY forceChanged)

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
    QGeoCoordinate anchor() const;
    void setAnchor(const QGeoCoordinate& anchor);
    ///@}
    ///@{
    /// The text, in lines separated by line feeds.
    QString text() const;
    void setText(const QString& text);
    ///@}
    ///@{
    /// Points, at most kLargestSize.
    double textSize() const;
    void setTextSize(double size);
    ///@}
    ///@{
    /// The colour of the glyphs.
    QColor textColor() const;
    void setTextColor(const QColor& color);
    ///@}
    ///@{
    /// The plate behind the text; a transparent plate has no padding and
    /// square corners.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    ///@}
    ///@{
    /// The colour of the frame line around the plate.
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    ///@}
    ///@{
    /// The frame line's width in pixels of the label image, truncated to a
    /// whole pixel, at most kLargestSize; 0 draws no frame.
    double strokeWidth() const;
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The colour of the halo around each glyph.
    QColor edgeColor() const;
    void setEdgeColor(const QColor& color);
    ///@}
    ///@{
    /// The halo's width in pixels of the label image, truncated to a whole
    /// pixel (0 .. 255); 0 draws no halo.
    double edgeWidth() const;
    void setEdgeWidth(double width);
    ///@}
    ///@{
    /// The radius of the plate's corners in pixels of the label image, at
    /// most half the plate's height and width.
    double cornerSize() const;
    void setCornerSize(double size);
    ///@}
    ///@{
    /// The space between text and frame, x on the left and right, y above
    /// and below, in whole pixels of the label image (0 .. 65535).
    QPointF backgroundPadding() const;
    void setBackgroundPadding(const QPointF& padding);
    ///@}
    ///@{
    /// Degrees clockwise.
    double bearing() const;
    void setBearing(double bearing);
    ///@}
    ///@{
    /// Where the text stands beside the icons, a TextPosition; it also
    /// aligns the lines. Default: Bottom.
    qint64 textposition() const;
    void setTextposition(qint64 position);
    ///@}
    ///@{
    /// 0 sets the text in horizontal lines stacked top to bottom, any other
    /// value in vertical columns read right to left. Default: 0.
    qint64 textdirection() const;
    void setTextdirection(qint64 direction);
    ///@}
    ///@{
    /// Drawn in order; the list ends before the first image that cannot be
    /// read as 32-bit colour.
    QList<QImage> icons() const;
    void setIcons(const QList<QImage>& icons);
    ///@}
    ///@{
    /// Shown even where it overlaps other labels. Default: false.
    bool force() const;
    void setForce(bool force);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void anchorChanged(const QGeoCoordinate& anchor);
    void textChanged(const QString& text);
    void textSizeChanged(double textSize);
    void textColorChanged(const QColor& textColor);
    void backgroundColorChanged(const QColor& backgroundColor);
    void strokeColorChanged(const QColor& strokeColor);
    void strokeWidthChanged(double strokeWidth);
    void edgeColorChanged(const QColor& edgeColor);
    void edgeWidthChanged(double edgeWidth);
    void cornerSizeChanged(double cornerSize);
    void backgroundPaddingChanged(const QPointF& backgroundPadding);
    void bearingChanged(double bearing);
    void textpositionChanged(qint64 textposition);
    void textdirectionChanged(qint64 textdirection);
    void iconsChanged(const QList<QImage>& icons);
    void forceChanged(bool force);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    /// Renders the text again with the current style.
    void updateText();

    std::unique_ptr<QIVLabelPrivate> d;
};

#endif
