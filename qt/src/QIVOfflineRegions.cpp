/*
 * Wraps the engine's offline regions for the GUI thread. Public calls go straight to the engine
 * object, while progress and error reports from the engine's download thread are queued back to
 * this object's thread. There a cache of each region's last known state is updated and the signals
 * go out. Region maps and the totals are read from that cache, while regionIds lists the engine's
 * regions directly. saveRegion and remove update the cache themselves, so it matches before any
 * report arrives.
 */
#include "QIVOfflineRegions.h"

#include <QHash>
#include <QMetaObject>

#include "OfflineRegions.h"

namespace {

const char* const kInvalidBox = "the box is not made of two valid corners";

// Copies the box corners into the engine's LatLng type and the names into std::string; the levels
// are passed as given, with no check here.
qiv::OfflineRegionDefinition definitionOf(const QString& name, const QIVCoordinateBounds& bounds,
                                          int minLevel, int maxLevel, const QString& designName) {
    qiv::OfflineRegionDefinition definition;
    definition.name = name.toStdString();
    definition.designName = designName.toStdString();
    definition.southWest =
        qiv::LatLng(bounds.southWest().latitude(), bounds.southWest().longitude());
    definition.northEast =
        qiv::LatLng(bounds.northEast().latitude(), bounds.northEast().longitude());
    definition.minLevel = minLevel;
    definition.maxLevel = maxLevel;
    return definition;
}

// Builds the map listed in the class comment from a cached region. The state is named through
// offlineRegionStateName, and the counters are stored as 64-bit variants so large byte counts are
// not narrowed.
QVariantMap describe(const qiv::OfflineRegion& region) {
    const qiv::OfflineRegionDefinition& area = region.definition;
    return QVariantMap{
        {"id", QVariant::fromValue<qint64>(region.id)},
        {"name", QString::fromStdString(area.name)},
        {"designName", QString::fromStdString(area.designName)},
        {"bounds", QVariant::fromValue(QIVCoordinateBounds(
                       QGeoCoordinate(area.southWest.latitude, area.southWest.longitude),
                       QGeoCoordinate(area.northEast.latitude, area.northEast.longitude)))},
        {"minLevel", area.minLevel},
        {"maxLevel", area.maxLevel},
        {"state", QString::fromLatin1(qiv::offlineRegionStateName(region.state))},
        {"tilesDone", QVariant::fromValue<quint64>(region.tilesDone)},
        {"tilesTotal", QVariant::fromValue<quint64>(region.tilesTotal)},
        {"bytes", QVariant::fromValue<quint64>(region.bytes)},
        {"dataVersion", QString::fromStdString(region.dataVersion)},
    };
}

}  // namespace

// The engine's regions and what the GUI thread last heard of each. The
// engine reports on its download thread; every report is queued to the
// object's thread, where the state changes and the signals go out.
class QIVOfflineRegionsPrivate {
public:
    // Both callbacks run on the engine's thread. Each only copies its data (the region, or the
    // message turned into a QString) and queues the work, so d's members are touched only on the
    // owner's thread. owner->d is not yet set while this constructor runs, which works only
    // because the steps are queued rather than run at once.
    explicit QIVOfflineRegionsPrivate(QIVOfflineRegions* owner)
        : q(owner),
          regions(
              [owner](const qiv::OfflineRegion& region) {
                  queue(owner, [region](QIVOfflineRegionsPrivate* d) { d->take(region); });
              },
              [owner](int64_t id, const std::string& message) {
                  const QString text = QString::fromStdString(message);
                  queue(owner, [id, text](QIVOfflineRegionsPrivate* d) { d->fail(id, text); });
              }) {
        // The cache is seeded with the regions already saved, so the totals and region() are right
        // before the first report.
        for (const qiv::OfflineRegion& region : regions.regions()) known.insert(region.id, region);
    }

    // Runs `step` on the owner's thread. The owner outlives every report:
    // destroying it stops the engine's downloads first, and a step still
    // queued when it is gone is dropped with its posted events.
    template <typename Step>
    static void queue(QIVOfflineRegions* owner, Step step) {
        QMetaObject::invokeMethod(
            owner, [owner, step] { step(owner->d.get()); }, Qt::QueuedConnection);
    }

    void take(const qiv::OfflineRegion& region) {
        auto found = known.find(region.id);
        // Reports of a removed region may still be on their way.
        if (found == known.end() && !isListed(region.id)) return;
        // True for a listed region not yet in the cache, or one whose state differs. Progress and
        // progressChanged go out on every report either way: reports of 10 and then 20 tiles, both
        // downloading, give two regionProgress signals and no state signal.
        const bool stateChanged = found == known.end() || found->state != region.state;
        known.insert(region.id, region);
        emit q->regionProgress(region.id, region.tilesDone, region.tilesTotal, region.bytes);
        if (stateChanged)
            emit q->regionStateChanged(
                region.id, QString::fromLatin1(qiv::offlineRegionStateName(region.state)));
        emit q->progressChanged();
    }

    void fail(qint64 id, const QString& message) {
        // Every failure, including a refused save with id -1, overwrites lastError. It is set
        // before the emit because errorOccurred is lastError's notify signal.
        lastError = message;
        emit q->errorOccurred(id, message);
    }

    // One field added up over the regions heard of.
    quint64 sum(uint64_t qiv::OfflineRegion::*field) const {
        quint64 total = 0;
        // Sums over the cache, not the engine, so the totals follow the last reports received, and
        // a removed region drops out at once.
        for (const qiv::OfflineRegion& region : known) total += region.*field;
        return total;
    }

    // Asks the engine whether the id is still saved; the region it fills in is discarded.
    bool isListed(qint64 id) const {
        qiv::OfflineRegion region;
        return regions.find(id, &region);
    }

    QIVOfflineRegions* q;
    qiv::OfflineRegions regions;
    QHash<qint64, qiv::OfflineRegion> known;
    quint64 budget = 0;
    QString lastError;
};

QIVOfflineRegions::QIVOfflineRegions(QObject* parent)
    : QObject(parent), d(new QIVOfflineRegionsPrivate(this)) {}

QIVOfflineRegions::~QIVOfflineRegions() = default;

bool QIVOfflineRegions::isReady() const {
    return d->regions.isReady();
}

quint64 QIVOfflineRegions::diskBudget() const {
    return d->budget;
}

void QIVOfflineRegions::setDiskBudget(quint64 bytes) {
    // There is no equality check, so diskBudgetChanged goes out on every call.
    d->budget = bytes;
    d->regions.setDiskBudget(bytes);
    emit diskBudgetChanged();
}

quint64 QIVOfflineRegions::estimateTiles(const QIVCoordinateBounds& bounds, int minLevel,
                                         int maxLevel) const {
    // An invalid box returns 0 without asking the engine. The name fields are left empty for an
    // estimate.
    if (!bounds.isValid()) return 0;
    return d->regions.estimate(definitionOf(QString(), bounds, minLevel, maxLevel, QString()))
        .tiles;
}

quint64 QIVOfflineRegions::estimateBytes(const QIVCoordinateBounds& bounds, int minLevel,
                                         int maxLevel) const {
    if (!bounds.isValid()) return 0;
    return d->regions.estimate(definitionOf(QString(), bounds, minLevel, maxLevel, QString()))
        .bytes;
}

qint64 QIVOfflineRegions::saveRegion(const QString& name, const QIVCoordinateBounds& bounds,
                                     int minLevel, int maxLevel, const QString& designName) {
    // error starts as the invalid-box text. An invalid box skips add, so that text stands; for a
    // valid box, add is given the string to write its own reason into.
    std::string error = kInvalidBox;
    const int64_t id =
        bounds.isValid()
            ? d->regions.add(definitionOf(name, bounds, minLevel, maxLevel, designName), &error)
            : -1;
    if (id < 0) {
        // A refusal goes through fail with id -1, which sets lastError and emits errorOccurred
        // before -1 is returned.
        d->fail(-1, QString::fromStdString(error));
        return -1;
    }
    qiv::OfflineRegion region;
    // The cache is filled now so region(id) and the totals include the new region before the
    // engine's first report.
    if (d->regions.find(id, &region)) d->known.insert(id, region);
    emit regionsChanged();
    emit progressChanged();
    return id;
}

bool QIVOfflineRegions::pause(qint64 id) {
    // pause, resume, cancel and refresh only forward the call. Their state and progress changes
    // reach the cache through the engine's reports.
    return d->regions.pause(id);
}
bool QIVOfflineRegions::resume(qint64 id) {
    return d->regions.resume(id);
}
bool QIVOfflineRegions::cancel(qint64 id) {
    return d->regions.cancel(id);
}
bool QIVOfflineRegions::refresh(qint64 id) {
    return d->regions.refresh(id);
}

bool QIVOfflineRegions::remove(qint64 id) {
    if (!d->regions.remove(id)) return false;
    // The cache entry is dropped here, and take ignores later reports for an id that is no longer
    // listed, so a removed region does not reappear.
    d->known.remove(id);
    emit regionsChanged();
    emit progressChanged();
    return true;
}

QList<qint64> QIVOfflineRegions::regionIds() const {
    QList<qint64> ids;
    // Read from the engine rather than the cache, so the list and its order are the engine's.
    for (const qiv::OfflineRegion& region : d->regions.regions()) ids.append(region.id);
    return ids;
}

QVariantMap QIVOfflineRegions::region(qint64 id) const {
    // Read from the cache, so a region shows the state of its last report.
    auto found = d->known.find(id);
    return found == d->known.end() ? QVariantMap() : describe(*found);
}

quint64 QIVOfflineRegions::tilesDone() const {
    return d->sum(&qiv::OfflineRegion::tilesDone);
}
quint64 QIVOfflineRegions::tilesTotal() const {
    return d->sum(&qiv::OfflineRegion::tilesTotal);
}
quint64 QIVOfflineRegions::bytes() const {
    return d->sum(&qiv::OfflineRegion::bytes);
}

int QIVOfflineRegions::downloading() const {
    int count = 0;
    // Counts the cached regions whose last reported state is Downloading.
    for (const qiv::OfflineRegion& region : d->known)
        count += region.state == qiv::OfflineRegionState::Downloading ? 1 : 0;
    return count;
}

QString QIVOfflineRegions::lastError() const {
    return d->lastError;
}
