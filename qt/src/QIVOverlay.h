#ifndef TOLKMAPS_QT_QIVOVERLAY_H
#define TOLKMAPS_QT_QIVOVERLAY_H

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "QIVMapView.h"
#include "TolkMapsQtExport.h"

class QIVOverlayPrivate;
namespace qiv {
class VeltarEngine;
}

/// Something the application puts on a map: shown by setting its map, taken
/// off by setting the map to null or by deleting the overlay. Every property
/// change shows on the map's next frame. GUI thread; not copyable.
class TOLKMAPS_QT_EXPORT QIVOverlay : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString objectID READ objectID CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool tappable READ isTappable WRITE setTappable NOTIFY tappableChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(qint64 zIndex READ zIndex WRITE setZIndex NOTIFY zIndexChanged)

public:
    /// Takes the overlay off its map.
    ~QIVOverlay() override;

    /// A UUID string, the overlay's id on the map.
    QString objectID() const;
    ///@{
    /// A name of the application's choosing; a marker shows it in its info
    /// window, the other overlays keep it for the application. Default: empty.
    QString title() const;
    void setTitle(const QString& title);
    ///@}
    ///@{
    /// The map showing the overlay, or null. Not owned; an overlay outlives
    /// neither its map's use of it nor needs it: either may go first. Setting
    /// a map puts the overlay on it (off the previous one); null takes it off.
    QIVMapView* map() const;
    void setMap(QIVMapView* map);
    ///@}
    ///@{
    /// Taps on a visible, tappable overlay are reported by its map.
    /// Default: true.
    bool isTappable() const;
    void setTappable(bool tappable);
    ///@}
    ///@{
    /// A hidden overlay stays on its map but is neither drawn nor tapped.
    /// Default: true.
    bool isVisible() const;
    void setVisible(bool visible);
    ///@}
    ///@{
    /// Drawing order among the application's objects; higher is in front.
    /// Default: 1.
    qint64 zIndex() const;
    void setZIndex(qint64 zIndex);
    ///@}

signals:
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void titleChanged(const QString& title);
    void tappableChanged(bool tappable);
    void visibleChanged(bool visible);
    void zIndexChanged(qint64 zIndex);
    ///@}

protected:
    /// An overlay on no map; only the concrete overlays make one.
    explicit QIVOverlay(QObject* parent = nullptr);

    /// Runs `change` on the engine of the map showing this overlay, when
    /// there is one, and asks for a frame.
    void updateEngine(const std::function<void(qiv::VeltarEngine&)>& change);
    /// The engine's id of this overlay.
    std::string engineId() const { return objectID().toStdString(); }

private:
    friend class OverlayBridge;
    /// Puts this overlay's object into the engine; called when the overlay
    /// is put on a map and when the map's engine is made again.
    virtual void addToEngine(qiv::VeltarEngine& engine) = 0;
    virtual void removeFromEngine(qiv::VeltarEngine& engine) = 0;
    /// After the map changed (also to null): overlays drawn as widgets follow.
    virtual void mapChanged(QIVMapView* previous) { (void)previous; }

    std::unique_ptr<QIVOverlayPrivate> d;
};

#endif
