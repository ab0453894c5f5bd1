#ifndef TOLKMAPS_QT_QIVPOLYLINE_H
#define TOLKMAPS_QT_QIVPOLYLINE_H

#include <QColor>

#include "QIVOverlay.h"
#include "QIVPath.h"

/// A line through the coordinates of a path, drawn by the map. Drawn only
/// while its path has at least two coordinates.
class TOLKMAPS_QT_EXPORT QIVPolyline : public QIVOverlay {
    Q_OBJECT

public:
    /// The width, in points, that a new polyline has.
    static constexpr double kDefaultStrokeWidth = 10.0;

    /// Stroke colour (1, 1, 0.5, 1) and width 10. The caller owns it.
    static QIVPolyline* polylineWithPath(const QIVPath& path, QObject* parent = nullptr);
    /// An empty path with the defaults of polylineWithPath.
    explicit QIVPolyline(QObject* parent = nullptr);
    ~QIVPolyline() override;

    ///@{
    /// The coordinates the line runs through, in order; kept as a copy.
    const QIVPath& path() const { return m_path; }
    void setPath(const QIVPath& path);
    ///@}
    ///@{
    /// Points; a negative width is drawn as its magnitude.
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The colour of the line.
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;

    QIVPath m_path;
    double m_strokeWidth = kDefaultStrokeWidth;
    QColor m_strokeColor = QColor::fromRgbF(1.0f, 1.0f, 0.5f, 1.0f);
};

#endif
