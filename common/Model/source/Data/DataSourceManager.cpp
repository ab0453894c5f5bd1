/*
 * Serves decoded map tiles from the memory and disk caches and fetches missing ones on worker
 * threads. getData looks in memory first, then decodes the disk record and puts it in memory.
 * getDataRequest drops absent keys, respects the backoff, and registers each new key in the
 * process-wide g_threadList and in this manager's m_inFlight under g_mutexList. It then queues one
 * job holding a copy of the current source. The worker fetches, updates the backoff, and stores
 * tiles in both caches or marks empty answers absent; only then does it take its keys out of both
 * in-flight lists.
 */
#include "DataSourceManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CacheController.h"
#include "CacheNames.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "LocalCache.h"
#include "Log.h"
#include "ThreadPool.h"
#include "UnitConvertor.h"
#include "opensslthreadlock.h"

namespace qiv {

// Guards g_threadList. Innermost: taken alone, never with a cache lock.
Mutex g_mutexList;
// Tiles whose fetch is queued or running, as (service id, quad key), across
// all managers.
std::vector<StringPair> g_threadList TM_GUARDED_BY(g_mutexList);

namespace {

// This value picks the server source in the constructor. It is also the only mode whose fetched
// tiles are written to the disk cache.
const int kServiceMode = 1;

// Only the first equal pair is erased; a list without the pair stays unchanged.
void removeOnce(std::vector<StringPair>* list, const StringPair& pair) {
    auto found = std::find(list->begin(), list->end(), pair);
    if (found != list->end()) list->erase(found);
}

} // namespace

// A negative thread count becomes 0 workers, so requests queue but never run.
DataSourceManager::DataSourceManager(int threads)
    : m_mode(kServiceMode),
      m_dataSource(&m_serverSource),
      m_thPool(new ThreadPool(static_cast<unsigned>(std::max(0, threads)),
                              ThreadPriority::kBackground)),
      m_div(0) {
    thread_setup();
}

DataSourceManager::~DataSourceManager() {
    // The pool goes first, so no job of this manager is still running. The pairs left in
    // m_inFlight belong to jobs dropped unrun, and taking them out of the shared list lets other
    // managers request those keys again.
    m_thPool.reset();
    {
        MutexLock lock(g_mutexList);
        for (const StringPair& pair : m_inFlight) removeOnce(&g_threadList, pair);
    }
    // Released last, after every fetch that could use the TLS set-up has stopped.
    thread_cleanup();
}

void DataSourceManager::setInitParams(int mode, const Settings& settings, const std::string& cid,
                                      int division, const std::string& localVersion,
                                      const std::string& globalVersion) {
    m_mode = mode;
    m_setting = settings;
    m_cid = cid;
    m_div = division;
    m_localVersion = localVersion;
    // Only the sources are locked, because checkMapArea copies them from another thread; the other
    // fields follow the rule of configuring before the first request.
    MutexLock lock(m_sourceMutex);
    // Mode 0 selects the installed files; any other value selects the service, just as makeSource
    // does.
    m_dataSource = mode != 0 ? static_cast<IDataSource*>(&m_serverSource) : &m_localSource;
    m_localSource.m_setting = settings;
    m_serverSource.setParams(settings, cid, division, localVersion, globalVersion);
}

TileRef DataSourceManager::getData(const std::string& key) { return getDrawDataCache(key); }

void DataSourceManager::getData(const std::vector<std::string>& keys,
                                std::map<std::string, TileRef>* tiles) {
    for (const std::string& key : keys) {
        // Only found tiles are inserted; an entry already in `tiles` for a missing key is left as
        // it was.
        if (TileRef tile = getDrawDataCache(key)) (*tiles)[key] = std::move(tile);
    }
}

TileRef DataSourceManager::getDrawDataCache(const std::string& key) {
    const StringPair pair = cacheKey(key);
    TileRef tile;
    // Return value 0 means a memory hit. On a miss the disk record is read and decoded, and
    // nothing is fetched here. The tile goes into memory, and the reference that putMemory answers
    // is returned.
    if (CacheController::getMemory(pair, tile) == 0) return tile;
    if (CacheController::getLocalDrawRecord(pair, LocalCache::createValue(pair), tile) != 0)
        return nullptr;
    return CacheController::putMemory(pair, std::move(tile));
}

bool DataSourceManager::inMemory(const std::string& key) const {
    return CacheController::existMemory(cacheKey(key));
}

bool DataSourceManager::isAbsent(const std::string& key) const {
    return CacheController::isAbsent(cacheKey(key), m_localVersion);
}

void DataSourceManager::getDataRequest(const std::vector<std::string>& keys) {
    FetchJob job{nullptr, m_mode, m_cid, m_localVersion, {}};
    std::vector<std::string> wanted;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(wanted),
                 [this](const std::string& key) { return !isAbsent(key); });
    // While fetches keep failing, frames do not ask again each time.
    if (!m_backoff.ready(FetchBackoff::Clock::now())) return;
    {
        // Checking and inserting under one lock keeps two frames or managers from queueing the
        // same pair. A key repeated within `keys` finds its first copy, already pushed, and is
        // skipped.
        MutexLock lock(g_mutexList);
        for (const std::string& key : wanted) {
            const StringPair pair = cacheKey(key);
            if (std::find(g_threadList.begin(), g_threadList.end(), pair) != g_threadList.end())
                continue;
            job.keys.push_back(key);
            g_threadList.push_back(pair);
            m_inFlight.push_back(pair);
        }
    }
    // The snapshot is taken only when there is work. Because it is a copy, setInitParams cannot
    // change the source under a running fetch.
    if (job.keys.empty()) return;
    job.source = sourceSnapshot();
    m_thPool->enqueue([this, job] {
        getDrawDataSource(job);
        // Keys leave the in-flight lists only after their tiles are stored. Otherwise a frame
        // could see a key neither in flight nor cached and request it again.
        endInFlight(job);
    });
}

bool DataSourceManager::fetchesInFlight() {
    MutexLock lock(g_mutexList);
    return !g_threadList.empty();
}

std::shared_ptr<IDataSource> DataSourceManager::sourceSnapshot() const {
    MutexLock lock(m_sourceMutex);
    // This is a copy of whichever source is active, made under the source lock, so the caller can
    // wait on it without holding the lock.
    if (m_dataSource == &m_serverSource) return std::make_shared<ServerDataSource>(m_serverSource);
    return std::make_shared<LocalDataSource>(m_localSource);
}

ServerDataSource DataSourceManager::serverSource() const {
    MutexLock lock(m_sourceMutex);
    return m_serverSource;
}

LocalDataSource DataSourceManager::localSource() const {
    MutexLock lock(m_sourceMutex);
    return m_localSource;
}

void DataSourceManager::getDrawDataSource(const FetchJob& job) {
    ReceivedTiles received;
    // A fetch that failed in part still keeps what was answered whole: only
    // the rest is asked for again.
    if (job.source->getDrawData(job.keys, &received) == 0) {
        // Only a full success resets the backoff. Partial answers are still stored below.
        m_backoff.succeeded();
    } else {
        m_backoff.failed(FetchBackoff::Clock::now());
    }
    storeFetched(job, &received);
    IDataSource::freeReceived(&received);
}

void DataSourceManager::storeFetched(const FetchJob& job, ReceivedTiles* received) {
    for (auto& part : *received) {
        const StringPair pair(job.cid, part.first);
        const char* bytes = part.second.first;
        const int length = part.second.second;
        // Null bytes mean the source answered without a tile. The key is recorded as absent for
        // the version copied into the job, not the current one.
        if (bytes == nullptr) {
            CacheController::putAbsent(pair, job.version);
            continue;
        }
        auto tile = std::make_shared<K7DataCtg>();
        // A tile that does not decode is neither cached nor kept on disk, so
        // that the next frame asks for it again.
        if (!tile->setBinaryBounded(bytes, static_cast<size_t>(length))) {
            K7D_LOG_WARNING("fetched tile does not decode:", part.first, "bytes:", length);
            continue;
        }
        // The disk cache is written only in service mode; decoded tiles go to memory in every
        // mode.
        if (job.mode == kServiceMode)
            CacheController::putLocalDraw(pair, LocalCache::createValue(pair), bytes, length);
        CacheController::putMemory(pair, std::move(tile));
    }
}

void DataSourceManager::endInFlight(const FetchJob& job) {
    MutexLock lock(g_mutexList);
    for (const std::string& key : job.keys) {
        const StringPair pair(job.cid, key);
        // All equal pairs are erased from the shared list. The pairs are rebuilt from job.cid,
        // which was copied when the job was made, so they match the pairs that were registered.
        g_threadList.erase(std::remove(g_threadList.begin(), g_threadList.end(), pair),
                           g_threadList.end());
        removeOnce(&m_inFlight, pair);
    }
}

int DataSourceManager::getGlobalData(K7DataCtg* record) {
    char* cached = nullptr;
    int cachedLength = 0;
    // Disk comes first; cached bytes that fail to decode fall through to a fetch. The buffer
    // belongs to this method and is freed either way.
    if (CacheController::getLocalGlobal(cached, &cachedLength) == 0) {
        const bool filled = fillGlobal(cached, cachedLength, record);
        delete[] cached;
        if (filled) return 0;
    }
    char* fetched = nullptr;
    int fetchedLength = 0;
    if (sourceSnapshot()->getGlobalData(&fetched, &fetchedLength) != 0) return -1;
    const bool filled = fillGlobal(fetched, fetchedLength, record);
    // Only data that decoded is written to disk, so an unreadable download is never cached.
    if (filled) CacheController::putLocalGlobal(fetched, fetchedLength);
    delete[] fetched;
    return filled ? 0 : -1;
}

bool DataSourceManager::fillGlobal(const char* data, int length, K7DataCtg* record) {
    std::vector<char> plain;
    if (FileManager::gzipUncompress(data, length, &plain) != 0) {
        K7D_LOG_WARNING("global data does not decompress, bytes:", length);
        return false;
    }
    return record->setBinaryBounded(plain.data(), plain.size());
}

int DataSourceManager::checkVersion(int kind, std::string* version) {
    // Kinds above the local kind are refused before any I/O.
    if (kind > Settings::kLocalKind) return -1;
    if (m_mode == 0) return 0;
    const std::string served = serverSource().getVersion(kind);
    // An empty version from the service counts as failure, and no cache is cleared.
    if (served.empty()) return -1;
    // A missing version file reads as empty and so differs from any served version. The first
    // check therefore clears that kind's cache and saves the version.
    if (getVersion(kind) != served) {
        if (kind == Settings::kLocalKind) {
            CacheController::clearLocalDraw();
        } else {
            CacheController::clearLocalGlobal();
        }
        saveVersion(kind, served);
    }
    if (version != nullptr) *version = served;
    return 0;
}

std::string DataSourceManager::getVersion(int kind) {
    char* buffer = nullptr;
    const int length = FileManager::read(createLocalVersionPath(kind), &buffer);
    // A read of zero or fewer bytes counts as no stored version; the buffer is freed in both
    // branches.
    if (length <= 0) {
        delete[] buffer;
        return std::string();
    }
    std::string version(buffer, static_cast<size_t>(length));
    delete[] buffer;
    return version;
}

void DataSourceManager::saveVersion(int kind, const std::string& version) {
    FileManager::write(createLocalVersionPath(kind), version.data(), static_cast<int>(version.size()));
}

std::string DataSourceManager::createLocalVersionPath(int kind) {
    // The service id comes from the service; it names a file only when safe.
    if (!CacheNames::isSafeName(m_cid)) return std::string();
    const std::string directory = m_setting.cacheDir + m_setting.kindPath(kind);
    // A nonzero answer from isExist means the directory is missing.
    if (FileManager::isExist(directory, nullptr) != 0) FileManager::makedirs(directory);
    return directory + m_cid + m_setting.versionExtension(m_div, kind);
}

int DataSourceManager::checkMapArea(const LatLng& position, double zoom) {
    return checkMapArea(*sourceSnapshot(), position, zoom);
}

int DataSourceManager::checkMapArea(IDataSource& source, const LatLng& position, double zoom) {
    // The zoom is truncated to a whole level: 14.7 asks about level 14.
    return source.checkMapArea(UnitConvertor::LatLng2QuadKey(static_cast<int>(zoom), position));
}

std::unique_ptr<IDataSource> DataSourceManager::makeSource(int mode, const Settings& settings,
                                                           const std::string& cid, int division,
                                                           const std::string& localVersion,
                                                           const std::string& globalVersion) {
    if (mode == 0) {
        auto local = std::make_unique<LocalDataSource>();
        local->m_setting = settings;
        return local;
    }
    auto server = std::make_unique<ServerDataSource>();
    server->setParams(settings, cid, division, localVersion, globalVersion);
    return server;
}

void DataSourceManager::getDetail(const std::vector<std::string>& keys,
                                  std::map<std::string, K7DataCtg*>* tiles) {
    ReceivedTiles received;
    // Detail data always comes from the local source, whatever the mode, through a copy taken
    // under the lock.
    localSource().getDetailData(keys, &received);
    for (auto& part : received) {
        auto* record = new K7DataCtg();
        // A record that fails to decode is deleted here. Every record put into `tiles` passes to
        // the caller.
        if (record->setBinaryBounded(part.second.first, static_cast<size_t>(part.second.second))) {
            (*tiles)[part.first] = record;
        } else {
            K7D_LOG_WARNING("detail data does not decode:", part.first);
            delete record;
        }
    }
    IDataSource::freeReceived(&received);
}

void DataSourceManager::clearMemoryCache() { CacheController::clearMemory(); }

} // namespace qiv
