/*
 * Keeps tile bytes on disk below a root, using the inherited list as recency order and the map as
 * index from (service id, quad key) to the relative directory "<len>/<id>/<key>". Every path comes
 * from tileDirectory, which takes a value only when keyOfValue parses it back to a valid pair that
 * recreates it exactly. m_total and m_pinnedTotal follow the bytes on disk, and clean evicts from
 * the old end until unpinned bytes fit m_limit, stepping over pinned tiles. setPath has to come
 * first: without a root every path is refused.
 */
#include "LocalCache.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "CacheNames.h"
#include "FileManager.h"
#include "Log.h"

namespace qiv {

namespace {

const char* const kTileFileName = "local.dat";
const char* const kPinFileName = "pins";

// The two directory names above a file path, or false when there are fewer.
bool parentNames(const std::string& file, std::string* grandParent, std::string* parent) {
    // For "/r/3/svc/012/local.dat" the parent is "012" and the grandparent "svc"; the checks
    // against 0 keep fileSlash - 1 and parentSlash - 1 from wrapping.
    size_t fileSlash = file.rfind('/');
    if (fileSlash == std::string::npos || fileSlash == 0) return false;
    size_t parentSlash = file.rfind('/', fileSlash - 1);
    if (parentSlash == std::string::npos || parentSlash == 0) return false;
    size_t grandSlash = file.rfind('/', parentSlash - 1);
    if (grandSlash == std::string::npos) return false;
    *parent = file.substr(parentSlash + 1, fileSlash - parentSlash - 1);
    *grandParent = file.substr(grandSlash + 1, parentSlash - grandSlash - 1);
    return true;
}

// Only the text after the last '/' (or the whole string without one) is compared, so "xlocal.dat"
// does not match.
bool hasFileName(const std::string& file, const char* name) {
    size_t slash = file.rfind('/');
    return file.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) == 0;
}

} // namespace

// The entry-count capacity of 0 is never used, because clean is overridden to bound by bytes.
LocalCache::LocalCache(uint64_t limit)
    : LRUCache(0), m_limit(limit), m_total(0), m_pinnedTotal(0) {}

std::string LocalCache::createValue(const StringPair& key) {
    // ("svc", "012") gives "3/svc/012"; the prefix is the quad key's length.
    return std::to_string(key.second.size()) + "/" + key.first + "/" + key.second;
}

bool LocalCache::isValidKey(const StringPair& key) {
    return CacheNames::isSafeName(key.first) && CacheNames::isQuadKey(key.second);
}

bool LocalCache::keyOfValue(const std::string& value, StringPair* key) {
    // The value must be exactly what a valid key makes: then it is three
    // plain path elements and the directory lies below the root.
    const size_t idStart = value.find('/') + 1;
    // Without a '/', find returns npos, and npos + 1 wraps to 0, which the next check turns into
    // false.
    const size_t keyStart = value.find('/', idStart) + 1;
    if (idStart == 0 || keyStart == 0) return false;
    *key = StringPair(value.substr(idStart, keyStart - idStart - 1), value.substr(keyStart));
    // Recreating the value rejects a wrong prefix or extra slashes: "4/svc/012" fails, and so does
    // "3/svc/0/12", whose "0/12" is no quad key.
    return isValidKey(*key) && createValue(*key) == value;
}

bool LocalCache::tileDirectory(const std::string& value, std::string* directory) const {
    StringPair key;
    // With no root set every path is refused, so get, put and eviction touch no file before
    // setPath.
    if (m_root.empty() || !keyOfValue(value, &key)) return false;
    *directory = m_root + "/" + value;
    return true;
}

std::string LocalCache::tileFile(const std::string& directory) {
    return directory + "/" + kTileFileName;
}

std::string LocalCache::pinFile(const std::string& directory) {
    return directory + "/" + kPinFileName;
}

bool LocalCache::acceptedDirectory(const StringPair& key, const std::string& value,
                                   std::string* directory) const {
    // Matching createValue(key) keeps a caller from reaching another pair's directory under this
    // key.
    if (createValue(key) == value && tileDirectory(value, directory)) return true;
    K7D_LOG_WARNING("refusing disk cache path for service id ", key.first, "and key", key.second);
    return false;
}

void LocalCache::setPath(const std::string& root) {
    m_root = root;
    recoverList();
}

void LocalCache::recoverList() {
    // forget rather than clear, because the files below the root must survive and only the old
    // index goes.
    forget();
    std::vector<std::string> files;
    FileManager::fileList(m_root, &files);
    for (const std::string& file : files) {
        StringPair key;
        if (!hasFileName(file, kTileFileName) || !parentNames(file, &key.first, &key.second))
            continue;
        const std::string value = createValue(key);
        std::string directory;
        // Only a file exactly where a valid pair's tile belongs is indexed;
        // anything else would make eviction remove the wrong directory.
        if (!tileDirectory(value, &directory) || tileFile(directory) != file ||
            m_map.count(key) != 0) {
            K7D_LOG_WARNING("skipping stray tile file", file);
            continue;
        }
        m_list.emplace_front(key, value);
        m_map[key] = m_list.begin();
        // A size that cannot be read (negative) counts as 0 bytes.
        m_total += static_cast<uint64_t>(std::max<int64_t>(0, FileManager::filesize(file)));
    }
    // Pins are read once the whole index exists, since countPinned finds sizes through the map; no
    // clean runs before, so no pinned tile is evicted first.
    recoverPins();
}

void LocalCache::recoverPins() {
    for (const auto& entry : m_list) {
        std::string directory;
        if (!tileDirectory(entry.second, &directory)) continue;
        const std::string file = pinFile(directory);
        // Reading goes ahead only when isExist returns 0; a tile without a pins file stays
        // unpinned.
        if (FileManager::isExist(file, nullptr) != 0) continue;
        char* buffer = nullptr;
        const int length = FileManager::read(file, &buffer);
        if (length <= 0) continue;
        std::istringstream lines(std::string(buffer, static_cast<size_t>(length)));
        delete[] buffer;
        std::set<std::string> owners;
        for (std::string owner; std::getline(lines, owner);)
            if (CacheNames::isSafeName(owner)) owners.insert(owner);
        if (owners.empty()) continue;
        m_pins[entry.first] = std::move(owners);
        countPinned(entry.first, true);
    }
}

void LocalCache::setSize(uint64_t bytes) {
    m_limit = bytes;
    clean();
}

int LocalCache::get(const StringPair& key, const std::string& value, char*& buffer, int* length) {
    std::string stored;
    std::string directory;
    // The base get moves the entry to the front; the path itself is rebuilt from the caller's
    // value.
    if (LRUCache::get(key, stored) != 0 || !acceptedDirectory(key, value, &directory)) return -1;
    int read = FileManager::read(tileFile(directory), &buffer);
    if (read > 0) {
        *length = read;
        return 0;
    }
    // The entry goes from index, totals and disk, so the next lookup is a plain miss; its owners
    // stay in m_pins.
    erase(key);
    return -1;
}

int LocalCache::put(const StringPair& key, const std::string& value, const char* data,
                    int length) {
    // Dropping the older copy first takes its bytes out of the totals and removes its directory,
    // pins file included.
    erase(key);
    std::string directory;
    if (length <= 0 || data == nullptr || !acceptedDirectory(key, value, &directory)) return -1;
    FileManager::makedirs(directory);
    // Whatever lies there unindexed is overwritten: the index must describe
    // the bytes just stored.
    if (FileManager::write(tileFile(directory), data, length) != 0) {
        // A failed write leaves no directory that recoverList could later index.
        FileManager::removeAll(directory);
        return -1;
    }
    m_total += static_cast<uint64_t>(length);
    m_list.emplace_front(key, value);
    m_map[key] = m_list.begin();
    // Pins recorded while the pair was absent take effect here: the bytes join the pinned total
    // and the pins file is written again.
    if (isPinned(key)) {
        m_pinnedTotal += static_cast<uint64_t>(length);
        storePins(key);
    }
    clean();
    return 0;
}

void LocalCache::clean() {
    // Pinned entries met at the old end go to the front, so that each is
    // stepped over once per pass through the list, not at every put.
    size_t pinnedSeen = 0;
    // Example: limit 100, total 250, pinned 100; from the old end A (80, unpinned), P (100,
    // pinned), B (70). Unpinned bytes are 150, so A is evicted; 70 then fits and P is never
    // reached. When pinnedSeen equals the list size every entry left is pinned and the loop stops.
    while (m_total - m_pinnedTotal > m_limit && pinnedSeen < m_list.size()) {
        if (!isPinned(m_list.back().first)) {
            evictOldest();
            continue;
        }
        // The pinned tile loses its place in the recency order.
        m_list.splice(m_list.begin(), m_list, std::prev(m_list.end()));
        ++pinnedSeen;
    }
}

void LocalCache::deleteValue(std::string& value) {
    std::string directory;
    if (!tileDirectory(value, &directory)) return;
    int64_t size = FileManager::filesize(tileFile(directory));
    // When no size can be read, nothing is subtracted and the directory stays.
    if (size < 0) return;
    // Clamping keeps the unsigned totals from wrapping below zero.
    m_total -= std::min<uint64_t>(m_total, static_cast<uint64_t>(size));
    StringPair key;
    if (keyOfValue(value, &key) && isPinned(key))
        m_pinnedTotal -= std::min<uint64_t>(m_pinnedTotal, static_cast<uint64_t>(size));
    // The pins file goes with the directory, but m_pins keeps the owners, so a later put of the
    // pair is pinned again.
    FileManager::removeAll(directory);
}

int LocalCache::pin(const StringPair& key, const std::string& owner) {
    if (!isValidKey(key) || !CacheNames::isSafeName(owner)) {
        K7D_LOG_WARNING("refusing pin of key", key.second, "for owner", owner);
        return -1;
    }
    // Read before m_pins[key], which creates the entry and would make isPinned true.
    const bool wasPinned = isPinned(key);
    if (!m_pins[key].insert(owner).second) return 0;
    // For a pair not stored yet the owner is only recorded; put counts the bytes and writes the
    // file.
    if (!exist(key)) return 0;
    if (!wasPinned) countPinned(key, true);
    return storePins(key);
}

void LocalCache::unpin(const StringPair& key, const std::string& owner) {
    auto found = m_pins.find(key);
    if (found == m_pins.end() || found->second.erase(owner) == 0) return;
    if (found->second.empty()) {
        // Only stored bytes were ever in the pinned total, so only they are taken out.
        if (exist(key)) countPinned(key, false);
        m_pins.erase(found);
    }
    // With no owners left storePins removes the file; otherwise it rewrites it.
    if (exist(key)) storePins(key);
    // The bytes just unpinned may now exceed the limit.
    clean();
}

void LocalCache::unpinAll(const std::string& owner) {
    std::vector<StringPair> keys;
    // Keys are gathered first because erasing from m_pins while iterating it would invalidate the
    // loop.
    for (const auto& pinned : m_pins)
        if (pinned.second.count(owner) != 0) keys.push_back(pinned.first);
    for (const StringPair& key : keys) {
        std::set<std::string>& owners = m_pins[key];
        owners.erase(owner);
        const bool stored = exist(key);
        if (owners.empty()) {
            if (stored) countPinned(key, false);
            m_pins.erase(key);
        }
        if (stored) storePins(key);
    }
    clean();
}

int LocalCache::pinCount(const StringPair& key) const {
    auto found = m_pins.find(key);
    return found == m_pins.end() ? 0 : static_cast<int>(found->second.size());
}

int64_t LocalCache::storedSize(const StringPair& key) const {
    auto found = m_map.find(key);
    std::string directory;
    if (found == m_map.end() || !tileDirectory(found->second->second, &directory)) return -1;
    return FileManager::filesize(tileFile(directory));
}

int LocalCache::storePins(const StringPair& key) {
    std::string directory;
    if (!tileDirectory(createValue(key), &directory)) return -1;
    const std::string file = pinFile(directory);
    auto found = m_pins.find(key);
    if (found == m_pins.end()) {
        if (FileManager::isExist(file, nullptr) == 0) FileManager::removeDF(file);
        return 0;
    }
    std::string lines;
    // Owners come out in set order: {"north", "alps"} is written as "alps\nnorth\n".
    for (const std::string& owner : found->second) lines += owner + "\n";
    // Written aside and renamed, so that a crash leaves the old owners or the new.
    const std::string written = file + ".new";
    if (FileManager::write(written, lines.data(), static_cast<int>(lines.size())) != 0 ||
        std::rename(written.c_str(), file.c_str()) != 0) {
        K7D_LOG_WARNING("cannot store the pins of", directory);
        return -1;
    }
    return 0;
}

void LocalCache::countPinned(const StringPair& key, bool pinned) {
    // Works from the size on disk, so it has to run while the tile is stored; an absent or empty
    // tile changes nothing.
    const int64_t size = storedSize(key);
    if (size <= 0) return;
    if (pinned)
        m_pinnedTotal += static_cast<uint64_t>(size);
    else
        m_pinnedTotal -= std::min<uint64_t>(m_pinnedTotal, static_cast<uint64_t>(size));
}

void LocalCache::clear() {
    while (!m_list.empty()) evictOldest();
    m_pins.clear();
    // Totals are reset outright, since a size that could not be read was never subtracted.
    m_total = 0;
    m_pinnedTotal = 0;
    if (m_root.empty()) return;
    // Removing and recreating the root also drops files that were never indexed.
    FileManager::removeAll(m_root);
    FileManager::makedir(m_root);
}

void LocalCache::forget() {
    m_list.clear();
    m_map.clear();
    m_pins.clear();
    m_total = 0;
    m_pinnedTotal = 0;
}

} // namespace qiv
