#include "LocalCache.h"

#include <algorithm>

#include "CacheNames.h"
#include "FileManager.h"
#include "Log.h"

namespace qiv {

namespace {

const char* const kTileFileName = "local.dat";

// The two directory names above a file path, or false when there are fewer.
bool parentNames(const std::string& file, std::string* grandParent, std::string* parent) {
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

bool isTileFile(const std::string& file) {
    size_t slash = file.rfind('/');
    return file.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                        kTileFileName) == 0;
}

} // namespace

LocalCache::LocalCache(uint64_t limit) : LRUCache(0), m_limit(limit), m_total(0) {}

std::string LocalCache::createValue(const StringPair& key) {
    return std::to_string(key.second.size()) + "/" + key.first + "/" + key.second;
}

bool LocalCache::isValidKey(const StringPair& key) {
    return CacheNames::isSafeName(key.first) && CacheNames::isQuadKey(key.second);
}

bool LocalCache::tileDirectory(const std::string& value, std::string* directory) const {
    // The value must be exactly what a valid key makes: then it is three
    // plain path elements and the directory lies below the root.
    const size_t idStart = value.find('/') + 1;
    const size_t keyStart = value.find('/', idStart) + 1;
    if (idStart == 0 || keyStart == 0) return false;
    const StringPair key(value.substr(idStart, keyStart - idStart - 1), value.substr(keyStart));
    if (m_root.empty() || !isValidKey(key) || createValue(key) != value) return false;
    *directory = m_root + "/" + value;
    return true;
}

std::string LocalCache::tileFile(const std::string& directory) {
    return directory + "/" + kTileFileName;
}

bool LocalCache::acceptedDirectory(const StringPair& key, const std::string& value,
                                   std::string* directory) const {
    if (createValue(key) == value && tileDirectory(value, directory)) return true;
    K7D_LOG_WARNING("refusing disk cache path for service id ", key.first, "and key", key.second);
    return false;
}

void LocalCache::setPath(const std::string& root) {
    m_root = root;
    recoverList();
}

void LocalCache::recoverList() {
    forget();
    std::vector<std::string> files;
    FileManager::fileList(m_root, &files);
    for (const std::string& file : files) {
        StringPair key;
        if (!isTileFile(file) || !parentNames(file, &key.first, &key.second)) continue;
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
        m_total += static_cast<uint64_t>(std::max<int64_t>(0, FileManager::filesize(file)));
    }
}

void LocalCache::setSize(uint64_t bytes) {
    m_limit = bytes;
    clean();
}

int LocalCache::get(const StringPair& key, const std::string& value, char*& buffer, int* length) {
    std::string stored;
    std::string directory;
    if (LRUCache::get(key, stored) != 0 || !acceptedDirectory(key, value, &directory)) return -1;
    int read = FileManager::read(tileFile(directory), &buffer);
    if (read > 0) {
        *length = read;
        return 0;
    }
    erase(key);
    return -1;
}

int LocalCache::put(const StringPair& key, const std::string& value, const char* data,
                    int length) {
    erase(key);
    std::string directory;
    if (length <= 0 || data == nullptr || !acceptedDirectory(key, value, &directory)) return -1;
    FileManager::makedirs(directory);
    // Whatever lies there unindexed is overwritten: the index must describe
    // the bytes just stored.
    if (FileManager::write(tileFile(directory), data, length) != 0) {
        FileManager::removeAll(directory);
        return -1;
    }
    m_total += static_cast<uint64_t>(length);
    m_list.emplace_front(key, value);
    m_map[key] = m_list.begin();
    clean();
    return 0;
}

void LocalCache::clean() {
    while (m_total > m_limit && !m_list.empty()) evictOldest();
}

void LocalCache::deleteValue(std::string& value) {
    std::string directory;
    if (!tileDirectory(value, &directory)) return;
    int64_t size = FileManager::filesize(tileFile(directory));
    if (size < 0) return;
    m_total -= std::min<uint64_t>(m_total, static_cast<uint64_t>(size));
    FileManager::removeAll(directory);
}

void LocalCache::clear() {
    while (!m_list.empty()) evictOldest();
    m_total = 0;
    if (m_root.empty()) return;
    FileManager::removeAll(m_root);
    FileManager::makedir(m_root);
}

void LocalCache::forget() {
    m_list.clear();
    m_map.clear();
    m_total = 0;
}

} // namespace qiv
