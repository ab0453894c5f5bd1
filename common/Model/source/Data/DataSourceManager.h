#ifndef TOLKMAPS_MODEL_DATASOURCEMANAGER_H
#define TOLKMAPS_MODEL_DATASOURCEMANAGER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "FetchBackoff.h"
#include "LocalDataSource.h"
#include "MemoryCache.h"
#include "Mutex.h"
#include "ServerDataSource.h"
#include "Settings.h"
#include "StringPairHash.h"

class K7DataCtg;

namespace qiv {

class ThreadPool;

// Supplies decoded tiles and the global data. Look-ups (`getData`) answer
// from the memory cache, else from the disk cache decoded on the spot, and
// never touch the network; `getDataRequest` fetches missing tiles on the
// worker pool into both caches, so that a later look-up finds them. A tile
// whose fetch is queued or running is not requested again until it ends.
// A key the source answered without a tile is absent: it is remembered for
// the tile data version and never requested again for that version (until
// the memory caches are cleared). What a fetch could not answer (a failed
// transfer, an unreadable answer) is neither stored nor settled, so that a
// later frame asks for it again.
//
// Threads: getData and getDataRequest on the drawing thread; the fetches
// run on the workers. Configure with setInitParams before the first request.
// getData answers shared references: a tile stays alive while its holder
// keeps the reference, whatever the memory cache evicts meanwhile. No lock
// that a look-up takes is held across a download, a disk write or a decode.
class DataSourceManager {
public:
    // `threads` fetch workers (0: requests are queued and never run).
    explicit DataSourceManager(int threads);
    // Stops the workers (queued fetches are dropped and no longer count as
    // in flight), then releases the TLS set-up.
    ~DataSourceManager();
    DataSourceManager(const DataSourceManager&) = delete;
    DataSourceManager& operator=(const DataSourceManager&) = delete;

    // Mode 0 reads installed files, any other the map service; only mode 1
    // writes fetched tiles to the disk cache.
    void setInitParams(int mode, const Settings& settings, const std::string& cid, int division,
                       const std::string& localVersion, const std::string& globalVersion);

    // The cached tile of `key`, or null.
    TileRef getData(const std::string& key);
    // The cached tiles of `keys` into `tiles`; missing ones are left out.
    void getData(const std::vector<std::string>& keys, std::map<std::string, TileRef>* tiles);
    // Whether the decoded tile of `key` is in the memory cache; no decoding.
    bool inMemory(const std::string& key) const;
    // Whether the source has no tile under `key` for the tile data version
    // set last: there is nothing to fetch or to draw under the key itself.
    bool isAbsent(const std::string& key) const;
    // Queues one background fetch of the keys neither absent nor already in flight.
    void getDataRequest(const std::vector<std::string>& keys);
    // Any thread: whether some manager's frame fetch is queued or running, so
    // that work of lower priority (offline downloads) can wait for it.
    static bool fetchesInFlight();
    // Fills `record` (the caller's) with the global data from the disk cache,
    // else from the source (then cached on disk). 0 or -1.
    int getGlobalData(K7DataCtg* record);

    // Compares the service's version of `kind` with the stored one; a change
    // clears that kind's disk cache and stores the new version. 0 (with the
    // version in `version` when not null) or -1 when the service gave none.
    // Mode 0 answers 0 without asking.
    int checkVersion(int kind, std::string* version);
    // The stored version of `kind`; empty when none.
    std::string getVersion(int kind);
    void saveVersion(int kind, const std::string& version);
    // cacheDir + kind path + service id + version extension; its directory is
    // created when missing. Empty when the service id is not a safe file name.
    std::string createLocalVersionPath(int kind);

    // Whether the tile under `position` at the whole level of `zoom` holds
    // map content (1, 0, or -1 when unknown). Fetches on the calling thread,
    // which must not be the drawing thread; safe on any other thread while
    // frames are drawn, but not together with setInitParams.
    int checkMapArea(const LatLng& position, double zoom);
    // The same question put to `source` (any thread but the drawing thread).
    static int checkMapArea(IDataSource& source, const LatLng& position, double zoom);
    // A source configured as setInitParams configures this manager's, for a
    // question put outside any manager.
    static std::unique_ptr<IDataSource> makeSource(int mode, const Settings& settings, const std::string& cid,
                                                   int division, const std::string& localVersion,
                                                   const std::string& globalVersion);
    // Detail data of `keys` from installed files into new records that the
    // caller owns; nothing is cached.
    void getDetail(const std::vector<std::string>& keys, std::map<std::string, K7DataCtg*>* tiles);
    // Empties the memory tile cache, the absent keys and the map label atlas caches.
    void clearMemoryCache();

private:
    // One background fetch with what it needs copied when it was queued, so
    // that setInitParams between frames never races a running fetch and a
    // fetch always ends the in-flight entries it made.
    struct FetchJob {
        std::shared_ptr<IDataSource> source;
        int mode;
        std::string cid;
        std::string version;
        std::vector<std::string> keys;
    };

    TileRef getDrawDataCache(const std::string& key);
    std::shared_ptr<IDataSource> sourceSnapshot() const;
    // Copies of one source, taken under the source lock, for work that may
    // wait on the network or the disk without holding it.
    ServerDataSource serverSource() const;
    LocalDataSource localSource() const;
    // Fetches the job's keys and caches what came; a failed fetch holds
    // later requests back (m_backoff), a whole one lets them go again.
    void getDrawDataSource(const FetchJob& job);
    // Caches the tiles received and records the keys answered without one as absent.
    static void storeFetched(const FetchJob& job, ReceivedTiles* received);
    void endInFlight(const FetchJob& job);
    // Decodes compressed global data into `record`; false when it is not.
    static bool fillGlobal(const char* data, int length, K7DataCtg* record);
    StringPair cacheKey(const std::string& key) const { return StringPair(m_cid, key); }

    int m_mode;
    // Guards the sources, which checkMapArea copies from another thread.
    // Innermost: taken alone; no fetch runs under it.
    mutable Mutex m_sourceMutex;
    IDataSource* m_dataSource TM_GUARDED_BY(m_sourceMutex);
    LocalDataSource m_localSource TM_GUARDED_BY(m_sourceMutex);
    ServerDataSource m_serverSource TM_GUARDED_BY(m_sourceMutex);
    std::unique_ptr<ThreadPool> m_thPool;
    int m_div;
    std::string m_cid;
    // The tile data version that absent keys are recorded for.
    std::string m_localVersion;
    Settings m_setting;
    // Pairs this manager put in flight (under the in-flight lock), so that
    // fetches dropped with the pool do not block their keys for good.
    std::vector<StringPair> m_inFlight;
    // Holds tile requests back while fetches keep failing.
    FetchBackoff m_backoff;
};

} // namespace qiv

#endif
