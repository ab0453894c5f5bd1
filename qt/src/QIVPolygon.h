#ifndef TOLKMAPS_QT_QIVPOLYGON_H
#define TOLKMAPS_QT_QIVPOLYGON_H

#include <QColor>
#include <QList>
#include <memory>

#include "QIVOverlay.h"
#include "QIVPath.h"

class QIVPolygonPrivate;

/// A filled area with an outline and holes, drawn by the map. Drawn only
/// while its path has at least three coordinates; holes of fewer are left out.
class TOLKMAPS_QT_EXPORT QIVPolygon : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QIVPath path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QList<QIVPath> holes READ holes WRITE setHoles NOTIFY holesChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)

public:
    /// The width, in points, of the outline of a new polygon.
    static constexpr double kDefaultStrokeWidth = 5.0;

    /// Null unless the path has more than 2 coordinates; stroke width 5,
    /// white fill, black stroke, no holes. The caller owns it.
    static QIVPolygon* polygonWithPath(const QIVPath& path, QObject* parent = nullptr);
    /// An empty path with the defaults of polygonWithPath.
    explicit QIVPolygon(QObject* parent = nullptr);
    ~QIVPolygon() override;

    ///@{
    /// The outer ring, in order, closed by the map; kept as a copy.
    const QIVPath& path() const;
    void setPath(const QIVPath& path);
    ///@}
    ///@{
    /// Rings cut out of the area; kept as copies. Default: none.
    const QList<QIVPath>& holes() const;
    void setHoles(const QList<QIVPath>& holes);
    ///@}
    ///@{
    /// Points, drawn truncated to whole points; a negative width as its magnitude.
    double strokeWidth() const;
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The colour of the outline.
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    ///@}
    ///@{
    /// The colour inside the outer ring and outside the holes.
    QColor fillColor() const;
    void setFillColor(const QColor& color);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void pathChanged(const QIVPath& path);
    void holesChanged(const QList<QIVPath>& holes);
    void strokeWidthChanged(double width);
    void strokeColorChanged(const QColor& color);
    void fillColorChanged(const QColor& color);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    /// Flat world lists of the holes that have at least 3 coordinates.
    std::vector<std::vector<double>> engineHoles() const;

    std::unique_ptr<QIVPolygonPrivate> d;
};

#endif
