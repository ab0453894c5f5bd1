#ifndef TOLKMAPS_QT_QIVPOLYLINE_H
#define TOLKMAPS_QT_QIVPOLYLINE_H

#include <QColor>
#include <memory>

#include "QIVOverlay.h"
#include "QIVPath.h"

class QIVPolylinePrivate;

/// A line through the coordinates of a path, drawn by the map. Drawn only
/// while its path has at least two coordinates.
class TOLKMAPS_QT_EXPORT QIVPolyline : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QIVPath path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)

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
    const QIVPath& path() const;
    void setPath(const QIVPath& path);
    ///@}
    ///@{
    /// Points; a negative width is drawn as its magnitude.
    double strokeWidth() const;
    void setStrokeWidth(double width);
    ///@}
    ///@{
    /// The colour of the line.
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void pathChanged(const QIVPath& path);
    void strokeWidthChanged(double width);
    void strokeColorChanged(const QColor& color);
    ///@}

private:
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;

    std::unique_ptr<QIVPolylinePrivate> d;
};

#endif
