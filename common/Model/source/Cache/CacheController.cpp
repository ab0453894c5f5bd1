/*
 * Implements the process-wide caches behind static members: decoded tiles, empty-answer keys and
 * label atlases in memory under m_mutex, and tile bytes plus the global data file on disk under
 * m_diskMutex. Callers look in memory first (getMemory, getMemoryAtlas), fall back to disk
 * (getLocalDrawRecord), and store what they fetched with putMemory and putLocalDraw. Atlas stores
 * only land after createMemoryAtlas has made the (owner, design) cache. Disk reads and writes
 * answer -1 until setEnabled(true). Their paths come from the settings and service id that
 * configure stores, and createDirs makes the directories and points the disk index at the tile
 * root.
 */
#include "CacheController.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "CacheNames.h"
#include "FileManager.h"
#include "K7DataCtg.h"
#include "Log.h"

namespace qiv {

MemoryCache CacheController::m_memoryCache;
AbsentTiles CacheController::m_absentTiles;
std::map<std::string, std::map<std::string, std::unique_ptr<CacheController::AtlasCache>>>
    CacheController::m_mCacheAtlas;
CacheController::AtlasCache CacheController::m_mCacheAtlasIndoor;
LocalCache CacheController::m_localCache(0);
// Off at start, so every disk read and write answers -1 until setEnabled(true). It is atomic
// because setEnabled flips it without taking the disk lock.
std::atomic<bool> CacheController::m_isEnablelocalCache(false);
std::string CacheController::m_cid;
Settings CacheController::m_setting;
Mutex CacheController::m_mutex;
Mutex CacheController::m_diskMutex;

// Plain concatenation: the tile root is cacheDir directly followed by localPath, the same string
// createDirs hands to the disk index.
std::string CacheController::tileRoot() { return m_setting.cacheDir + m_setting.localPath; }

std::string CacheController::globalFile() {
    // An unsafe service id gives no path, so every global file operation fails.
    if (!CacheNames::isSafeName(m_cid)) {
        K7D_LOG_WARNING("refusing global data file for service id ", m_cid);
        return std::string();
    }
    return m_setting.cacheDir + m_setting.globalPath + m_cid + m_setting.globalDataExt;
}

void CacheController::configure(const Settings& settings, const std::string& cid) {
    MutexLock lock(m_diskMutex);
    m_setting = settings;
    m_cid = cid;
}

void CacheController::setSize(uint64_t bytes) {
    MutexLock lock(m_diskMutex);
    m_localCache.setSize(bytes);
}

void CacheController::setEnabled(bool enabled) { m_isEnablelocalCache = enabled; }

int CacheController::getMemory(const StringPair& key, TileRef& tile) {
    MutexLock lock(m_mutex);
    TileRef found;
    if (m_memoryCache.get(key, found) != 0) return -1;
    // A cached but empty record counts as a miss and is evicted, so the caller fetches the tile
    // again; `tile` is only written on a hit.
    if (!found) {
        m_memoryCache.erase(key);
        return -1;
    }
    tile = std::move(found);
    return 0;
}

TileRef CacheController::putMemory(const StringPair& key, TileRef tile) {
    MutexLock lock(m_mutex);
    TileRef cached;
    // The first non-empty record stored wins: a later put under the same key answers that record
    // instead of replacing it, while an empty cached entry is overwritten by `tile`.
    if (m_memoryCache.get(key, cached) == 0 && cached) return cached;
    m_memoryCache.put(key, tile);
    return tile;
}

bool CacheController::existMemory(const StringPair& key) {
    MutexLock lock(m_mutex);
    return m_memoryCache.exist(key);
}

int CacheController::memoryCapacity() {
    MutexLock lock(m_mutex);
    return m_memoryCache.capacity();
}

void CacheController::setMemoryCapacity(int capacity) {
    MutexLock lock(m_mutex);
    m_memoryCache.setCapacity(capacity);
}

bool CacheController::reserveMemory(int tiles) {
    MutexLock lock(m_mutex);
    // Only grows: with capacity 200 and MAX_CAPACITY taken as 1000, 300 tiles sets 300 and answers
    // true, and 1500 tiles sets 1000 and answers false. A capacity already above the bound is
    // kept, never lowered.
    if (tiles > m_memoryCache.capacity())
        m_memoryCache.setCapacity(std::min(tiles, std::max(m_memoryCache.capacity(), MemoryCache::MAX_CAPACITY)));
    return tiles <= m_memoryCache.capacity();
}

void CacheController::eraseMemory(const StringPair& key) {
    MutexLock lock(m_mutex);
    m_memoryCache.erase(key);
}

void CacheController::clearMemory() {
    MutexLock lock(m_mutex);
    m_memoryCache.clear();
    // Absent keys go too, so tiles once answered empty are asked for again.
    m_absentTiles.clear();
    // Each atlas cache is emptied but stays in the map, so later puts for it still land.
    for (auto& owner : m_mCacheAtlas)
        for (auto& design : owner.second) design.second->clear();
}

void CacheController::putAbsent(const StringPair& key, const std::string& version) {
    MutexLock lock(m_mutex);
    m_absentTiles.settle(key, version);
}

bool CacheController::isAbsent(const StringPair& key, const std::string& version) {
    MutexLock lock(m_mutex);
    return m_absentTiles.isAbsent(key, version);
}

void CacheController::createMemoryAtlas(const std::string& owner, const std::string& design) {
    MutexLock lock(m_mutex);
    // operator[] makes missing owner and design entries; an existing cache and its atlases are
    // kept, so repeated calls are harmless.
    std::unique_ptr<AtlasCache>& cache = m_mCacheAtlas[owner][design];
    if (!cache) cache.reset(new AtlasCache());
}

// Atlases are compressed and restored outside the lock, which every
// frame's tile look-ups take too.
int CacheController::getMemoryAtlas(const std::string& owner, const std::string& design,
                                    const StringPair& key, std::vector<_TextAtlasInfo>* infos,
                                    std::vector<AtlasImage>* images, bool withPixels,
                                    PixelBufferPool* buffers) {
    AtlasCache::Entry entry;
    {
        MutexLock lock(m_mutex);
        AtlasCache* cache = findAtlas(owner, design);
        if (cache != nullptr) entry = cache->find(key);
    }
    // -1 when the owner or design has no cache or the key has no atlas; otherwise the result of
    // unpack.
    return entry ? AtlasCache::unpack(*entry, infos, images, withPixels, buffers) : -1;
}

void CacheController::putMemoryAtlas(const std::string& owner, const std::string& design,
                                     const StringPair& key, const std::vector<_TextAtlasInfo>* infos,
                                     const std::vector<AtlasImage>* images) {
    // pack runs before the other overload takes m_mutex, so compression happens unlocked.
    putMemoryAtlas(owner, design, key, AtlasCache::pack(infos, images));
}

void CacheController::putMemoryAtlas(const std::string& owner, const std::string& design,
                                     const StringPair& key, AtlasCache::Entry entry) {
    MutexLock lock(m_mutex);
    // Without an earlier createMemoryAtlas for this pair, the entry is dropped silently.
    if (AtlasCache* cache = findAtlas(owner, design)) cache->put(key, std::move(entry));
}

bool CacheController::existAtlas(const std::string& owner, const std::string& design,
                                 const StringPair& key) {
    MutexLock lock(m_mutex);
    AtlasCache* cache = findAtlas(owner, design);
    return cache != nullptr && cache->exist(key);
}

void CacheController::eraseMemoryAtlas(const std::string& owner) {
    MutexLock lock(m_mutex);
    // Destroys the owner's caches outright; later puts for it are dropped until createMemoryAtlas
    // runs again.
    m_mCacheAtlas.erase(owner);
}

void CacheController::eraseMemoryAtlas(const std::string& owner, const std::string& design) {
    MutexLock lock(m_mutex);
    if (AtlasCache* cache = findAtlas(owner, design)) cache->clear();
}

int CacheController::getMemoryAtlasIndoor(const StringPair& key, std::vector<_TextAtlasInfo>* infos,
                                          std::vector<AtlasImage>* images, bool withPixels,
                                          PixelBufferPool* buffers) {
    AtlasCache::Entry entry;
    {
        MutexLock lock(m_mutex);
        // The indoor cache is a single static instance, so it needs no lookup by owner or design.
        entry = m_mCacheAtlasIndoor.find(key);
    }
    return entry ? AtlasCache::unpack(*entry, infos, images, withPixels, buffers) : -1;
}

void CacheController::putMemoryAtlasIndoor(const StringPair& key,
                                           const std::vector<_TextAtlasInfo>* infos,
                                           const std::vector<AtlasImage>* images) {
    putMemoryAtlasIndoor(key, AtlasCache::pack(infos, images));
}

void CacheController::putMemoryAtlasIndoor(const StringPair& key, AtlasCache::Entry entry) {
    MutexLock lock(m_mutex);
    m_mCacheAtlasIndoor.put(key, std::move(entry));
}

bool CacheController::existAtlasIndoor(const StringPair& key) {
    MutexLock lock(m_mutex);
    return m_mCacheAtlasIndoor.exist(key);
}

CacheController::AtlasCache* CacheController::findAtlas(const std::string& owner,
                                                        const std::string& design) {
    // Uses find rather than operator[], so look-ups never create empty cache entries.
    auto designs = m_mCacheAtlas.find(owner);
    if (designs == m_mCacheAtlas.end()) return nullptr;
    auto cache = designs->second.find(design);
    return cache == designs->second.end() ? nullptr : cache->second.get();
}

int CacheController::getLocalDraw(const StringPair& key, const std::string& value, char*& buffer,
                                  int* length) {
    MutexLock lock(m_diskMutex);
    // The flag is read under the disk lock, so a disabled cache answers -1 before touching the
    // index.
    if (!m_isEnablelocalCache) return -1;
    return m_localCache.get(key, value, buffer, length);
}

int CacheController::getLocalDrawRecord(const StringPair& key, const std::string& value, TileRef& tile) {
    char* buffer = nullptr;
    int length = 0;
    // getLocalDraw releases the disk lock on return, so the decode below runs outside both locks.
    if (getLocalDraw(key, value, buffer, &length) != 0) return -1;
    auto decoded = std::make_shared<K7DataCtg>();
    const bool decodedWhole = decoded->setBinaryBounded(buffer, static_cast<size_t>(length));
    // The buffer is freed whether or not the decode succeeded.
    delete[] buffer;
    if (!decodedWhole) {
        K7D_LOG_WARNING("dropping unreadable cached tile", value, "bytes", length);
        // Erasing the unreadable file means the next request misses on disk and fetches the tile
        // instead of failing on the same bytes again.
        eraseLocalDraw(key);
        return -1;
    }
    tile = std::move(decoded);
    return 0;
}

int CacheController::putLocalDraw(const StringPair& key, const std::string& value,
                                  const char* data, int length) {
    MutexLock lock(m_diskMutex);
    if (!m_isEnablelocalCache) return -1;
    return m_localCache.put(key, value, data, length);
}

int CacheController::putLocalDrawPinned(const StringPair& key, const std::string& value,
                                        const char* data, int length, const std::string& owner) {
    MutexLock lock(m_diskMutex);
    // Pinning before writing keeps the tile from being evicted between the write and the pin; a
    // refused pin writes nothing.
    if (!m_isEnablelocalCache || m_localCache.pin(key, owner) != 0) return -1;
    return m_localCache.put(key, value, data, length);
}

int CacheController::pinLocalDraw(const StringPair& key, const std::string& owner) {
    MutexLock lock(m_diskMutex);
    if (!m_isEnablelocalCache) return -1;
    return m_localCache.pin(key, owner);
}

void CacheController::unpinAllLocalDraw(const std::string& owner) {
    MutexLock lock(m_diskMutex);
    // Runs even while the disk cache is disabled, so pins can always be released.
    m_localCache.unpinAll(owner);
}

int CacheController::localPinCount(const StringPair& key) {
    MutexLock lock(m_diskMutex);
    return m_localCache.pinCount(key);
}

int64_t CacheController::localDrawSize(const StringPair& key) {
    MutexLock lock(m_diskMutex);
    if (!m_isEnablelocalCache) return -1;
    return m_localCache.storedSize(key);
}

uint64_t CacheController::averageLocalDrawSize() {
    MutexLock lock(m_diskMutex);
    const int tiles = m_localCache.size();
    // Integer mean: 3 tiles totalling 1000 bytes give 333. The guard keeps an empty cache from
    // dividing by zero.
    return tiles > 0 ? m_localCache.totalSize() / static_cast<uint64_t>(tiles) : 0;
}

void CacheController::eraseLocalDraw(const StringPair& key) {
    MutexLock lock(m_diskMutex);
    m_localCache.erase(key);
}

void CacheController::clearLocalDraw() {
    MutexLock lock(m_diskMutex);
    // The index goes with the files, so that removed tiles are neither read
    // nor counted against the limit any more.
    m_localCache.forget();
    // Runs whether or not the disk cache is enabled.
    FileManager::removeAll(tileRoot());
}

int CacheController::getLocalGlobal(char*& buffer, int* length) {
    MutexLock lock(m_diskMutex);
    if (!m_isEnablelocalCache) return -1;
    const std::string file = globalFile();
    // A missing file or a read of zero bytes both answer -1 and leave *length untouched.
    if (FileManager::isExist(file, nullptr) != 0) return -1;
    int read = FileManager::read(file, &buffer);
    if (read <= 0) return -1;
    *length = read;
    return 0;
}

int CacheController::putLocalGlobal(const char* data, int length) {
    MutexLock lock(m_diskMutex);
    if (!m_isEnablelocalCache) return -1;
    // globalFile() is empty for an unsafe service id, so the write is given no path.
    return FileManager::write(globalFile(), data, length);
}

void CacheController::clearLocalGlobal() {
    MutexLock lock(m_diskMutex);
    const std::string file = globalFile();
    // Deletion is only tried on an existing file. Unlike the read and the write, this ignores the
    // enable flag.
    if (FileManager::isExist(file, nullptr) == 0) FileManager::removeDF(file);
}

void CacheController::createDirs() {
    MutexLock lock(m_diskMutex);
    // Both directories exist before setPath points the index at the tile root.
    makePath(m_setting.localPath);
    makePath(m_setting.globalPath);
    m_localCache.setPath(tileRoot());
}

void CacheController::createPath(const std::string& relative) {
    MutexLock lock(m_diskMutex);
    makePath(relative);
}

void CacheController::makePath(const std::string& relative) {
    std::string path = m_setting.cacheDir;
    // Nothing is done when the whole path already exists.
    if (FileManager::isExist(path + "/" + relative, nullptr) == 0) return;
    std::istringstream parts(relative);
    std::string part;
    // Splitting on '/' and skipping empty parts tolerates leading or doubled slashes: with
    // cacheDir "/c" and relative "a//b", makedir runs on "/c/a" and then "/c/a/b". Levels that
    // already exist are passed to makedir again, and its result is not checked.
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        path += "/" + part;
        FileManager::makedir(path);
    }
}

} // namespace qiv
