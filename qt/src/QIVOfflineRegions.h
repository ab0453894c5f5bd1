#ifndef TOLKMAPS_QT_QIVOFFLINEREGIONS_H
#define TOLKMAPS_QT_QIVOFFLINEREGIONS_H

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "QIVCoordinateBounds.h"
#include "TolkMapsQtExport.h"

class QIVOfflineRegionsPrivate;

/// Parts of the map saved for use without the network. A saved region's
/// tiles (every level from minLevel to maxLevel over a box) are downloaded
/// in the background after the maps' own requests and kept in the kit's
/// disk cache whatever its size limit; maps then show them offline. Saved
/// regions and their progress survive the application: an unfinished
/// download goes on when the regions are opened again, and regions saved
/// for older map data turn "outdated" until refreshed.
///
/// Make it once QIVServices has started the kit (`ready` is false before,
/// and every change is refused). GUI thread; every signal arrives there.
///
/// A region is described by a map with the keys "id", "name", "designName",
/// "bounds" (QIVCoordinateBounds), "minLevel", "maxLevel", "state"
/// ("downloading", "paused", "done", "canceled", "outdated"), "tilesDone",
/// "tilesTotal", "bytes" and "dataVersion".
class TOLKMAPS_QT_EXPORT QIVOfflineRegions : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ isReady CONSTANT)
    Q_PROPERTY(quint64 diskBudget READ diskBudget WRITE setDiskBudget NOTIFY diskBudgetChanged)
    Q_PROPERTY(QList<qint64> regionIds READ regionIds NOTIFY regionsChanged)
    Q_PROPERTY(quint64 tilesDone READ tilesDone NOTIFY progressChanged)
    Q_PROPERTY(quint64 tilesTotal READ tilesTotal NOTIFY progressChanged)
    Q_PROPERTY(quint64 bytes READ bytes NOTIFY progressChanged)
    Q_PROPERTY(int downloading READ downloading NOTIFY progressChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY errorOccurred)

public:
    /// Opens the regions saved in the kit's cache folder and resumes the
    /// downloads left running.
    explicit QIVOfflineRegions(QObject* parent = nullptr);
    /// Stops downloading once the batch in flight is recorded.
    ~QIVOfflineRegions() override;

    /// Whether the kit had started with the map service: regions can be saved.
    bool isReady() const;
    ///@{
    /// Bytes all regions together may keep; 0 (the default): no bound. A
    /// region whose estimate would pass it is refused when saved.
    quint64 diskBudget() const;
    void setDiskBudget(quint64 bytes);
    ///@}

    ///@{
    /// What a region over `bounds` at levels minLevel..maxLevel would take:
    /// its tiles (exact) and bytes (estimated from the tiles cached so far,
    /// else 16 KiB a tile). 0 for a box or levels that cannot be saved.
    Q_INVOKABLE quint64 estimateTiles(const QIVCoordinateBounds& bounds, int minLevel,
                                      int maxLevel) const;
    Q_INVOKABLE quint64 estimateBytes(const QIVCoordinateBounds& bounds, int minLevel,
                                      int maxLevel) const;
    ///@}
    /// Saves a region and starts its download: its id, or -1 when it is
    /// refused (not ready, invalid box or levels 1..23, over the budget);
    /// then `lastError` says why and errorOccurred(-1, why) is emitted.
    Q_INVOKABLE qint64 saveRegion(const QString& name, const QIVCoordinateBounds& bounds,
                                  int minLevel, int maxLevel,
                                  const QString& designName = QString());
    ///@{
    /// Lifecycle; false for an unknown id or a change that does not apply.
    /// pause keeps what was fetched; resume goes on (a canceled region starts
    /// over); cancel stops and lets the tiles go, keeping the region listed;
    /// refresh fetches it again for the current map data; remove forgets it.
    Q_INVOKABLE bool pause(qint64 id);
    Q_INVOKABLE bool resume(qint64 id);
    Q_INVOKABLE bool cancel(qint64 id);
    Q_INVOKABLE bool refresh(qint64 id);
    Q_INVOKABLE bool remove(qint64 id);
    ///@}
    /// The saved regions' ids, oldest first.
    QList<qint64> regionIds() const;
    /// The region of `id` (see the class comment); empty when there is none.
    Q_INVOKABLE QVariantMap region(qint64 id) const;

    ///@{
    /// Totals over the saved regions: tiles settled, tiles in all, bytes
    /// kept, and how many regions are downloading.
    quint64 tilesDone() const;
    quint64 tilesTotal() const;
    quint64 bytes() const;
    int downloading() const;
    ///@}
    /// Why the last refused region or failed download went wrong.
    QString lastError() const;

signals:
    /// setDiskBudget was called.
    void diskBudgetChanged();
    /// A region was saved or removed.
    void regionsChanged();
    /// A region's progress or state changed (also the totals).
    void progressChanged();
    /// Region `id` has `tilesDone` of `tilesTotal` tiles settled and keeps `bytes`.
    void regionProgress(qint64 id, quint64 tilesDone, quint64 tilesTotal, quint64 bytes);
    /// Region `id` went into `state` (see the class comment).
    void regionStateChanged(qint64 id, const QString& state);
    /// A region was refused (id -1) or its download met a problem (it retries).
    void errorOccurred(qint64 id, const QString& message);

private:
    friend class QIVOfflineRegionsPrivate;
    std::unique_ptr<QIVOfflineRegionsPrivate> d;
};

#endif
