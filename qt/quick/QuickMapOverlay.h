#ifndef TOLKMAPS_QUICK_QUICKMAPOVERLAY_H
#define TOLKMAPS_QUICK_QUICKMAPOVERLAY_H

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class OverlayBridge;
class QIVOverlay;

/// What the map's overlay items (MapPolyline, MapPolygon, MapCircle) have
/// in common: declared as children of a MapView (also from a Repeater),
/// each shows one of the view layer's overlays on that map, through the
/// same overlay path as the widget's. The item's `visible` shows and hides
/// the overlay; its size and position mean nothing. Property changes show
/// in the map's next frame. GUI thread.
class QuickMapOverlay : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool tappable READ isTappable WRITE setTappable NOTIFY tappableChanged)
    Q_PROPERTY(int zIndex READ zIndex WRITE setZIndex NOTIFY zIndexChanged)

public:
    ~QuickMapOverlay() override;

    ///@{
    /// As the view layer's overlay: a name of the application's, whether a
    /// tap reports it (clicked) and its drawing order among the map's objects.
    QString title() const;
    void setTitle(const QString& title);
    bool isTappable() const;
    void setTappable(bool tappable);
    int zIndex() const;
    void setZIndex(int zIndex);
    ///@}

    /// The item showing `overlay`, or null when no item does.
    static QuickMapOverlay* itemOf(QIVOverlay* overlay);

signals:
    void titleChanged();
    void tappableChanged();
    void zIndexChanged();
    /// A tap on the map hit the overlay (the map reports its tap too).
    void clicked();

protected:
    /// Takes `overlay` (made without a parent) as its child.
    explicit QuickMapOverlay(QIVOverlay* overlay, QQuickItem* parent);
    QIVOverlay* overlay() const { return m_overlay; }

    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;

private:
    // Puts the overlay on the map this item is a child of, or on none.
    void followMap();

    QIVOverlay* m_overlay;
};

#endif
