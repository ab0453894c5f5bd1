/*
 * Fetches tiles, global data and version strings from the map service over HTTPS and turns tile
 * answers into records by quad key. Key lists are cut into requests of at most quadNum keys, one
 * URL each, and `getDrawData` sends them all in parallel. `dataSplit` cuts each answer body into
 * tile records keyed by the quad key read from their content. Those records are filtered to the
 * keys that request asked for and merged into the caller's map, with an absent mark for keys left
 * out. Each tile fetch checks the server time through `loginStillValid` before using an answer.
 */
#include "ServerDataSource.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>

#include "AuthManager.h"
#include "HttpRequest.h"
#include "K7DataCtg.h"
#include "K7DataRecordHeader.h"
#include "K7DataTile.h"
#include "Log.h"

namespace qiv {

namespace {

// Marks "no server time came back", which no Date header yields.
const long kNoServerTime = LONG_MIN;
// Reads the header of a record with `tag` at `record`, `left` bytes before the
// end of what may be read. False when the tag differs or the header or the
// content would reach past `left`.
bool readRecord(const char* record, size_t left, const char* tag, K7DataRecordHeader* header) {
    return K7DataRecordHeader::read(record, left, header) == K7DataRecordHeader::Fault::NONE &&
           header->hasTag(tag);
}

// Drops the tiles of `received` that were not asked for (logged): only a
// requested key may reach the caches.
void dropUnrequested(const std::vector<std::string>& keys, ReceivedTiles* received) {
    // `erase` returns the next position, so the iterator advances only past kept entries; a
    // dropped buffer is freed first because its map entry is what holds it.
    for (auto part = received->begin(); part != received->end();) {
        if (std::find(keys.begin(), keys.end(), part->first) != keys.end()) {
            ++part;
            continue;
        }
        K7D_LOG_WARNING("dropping tile that was not requested, key: ", part->first);
        delete[] part->second.first;
        part = received->erase(part);
    }
}

// Copies the record out of the answer body, which is the caller's local vector, so the stored
// buffer outlives it; `putReceived` frees an earlier buffer under the same key.
void storePart(const std::string& key, const char* record, size_t length, ReceivedTiles* received) {
    char* copy = new char[length];
    std::memcpy(copy, record, length);
    IDataSource::putReceived(received, key, copy, static_cast<int>(length));
}

} // namespace

ServerDataSource::ServerDataSource() : m_div(0) {}

void ServerDataSource::setParams(const Settings& settings, const std::string& cid, int division,
                                 const std::string& localVersion, const std::string& globalVersion) {
    m_setting = settings;
    if (m_setting.quadNum < 1) {
        K7D_LOG_WARNING("quad_num below 1, one key per tile request:", m_setting.quadNum);
        m_setting.quadNum = 1;
    }
    m_cid = cid;
    m_div = division;
    m_lVersion = localVersion;
    m_gVersion = globalVersion;
}

std::vector<std::string> ServerDataSource::createURL(const std::vector<std::string>& keys) const {
    std::vector<std::string> urls;
    for (const std::vector<std::string>& request : requests(keys)) urls.push_back(tileUrl(request));
    return urls;
}

std::vector<std::vector<std::string>> ServerDataSource::requests(const std::vector<std::string>& keys) const {
    // Clamped again because `m_setting` is public and can be set without `setParams`. With quadNum
    // 3 and 7 keys the cuts hold 3, 3 and 1 keys.
    const size_t chunk = static_cast<size_t>(std::max(1, m_setting.quadNum));
    std::vector<std::vector<std::string>> cut;
    for (size_t first = 0; first < keys.size(); first += chunk) {
        const size_t end = std::min(keys.size(), first + chunk);
        cut.emplace_back(keys.begin() + static_cast<std::ptrdiff_t>(first),
                         keys.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return cut;
}

std::string ServerDataSource::tileUrl(const std::vector<std::string>& keys) const {
    std::string url = dataUrl(m_setting.tileCgi) + "?cid=" + m_cid + "&data=" + m_lVersion;
    for (const std::string& key : keys) url += "&quad=" + key;
    return url;
}

int ServerDataSource::getDrawData(const std::vector<std::string>& keys, ReceivedTiles* received) {
    const std::vector<std::vector<std::string>> requested = requests(keys);
    // No keys means no request and success, with `received` untouched.
    if (requested.empty()) return 0;
    std::vector<std::string> urls;
    for (const std::vector<std::string>& request : requested) urls.push_back(tileUrl(request));
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    std::vector<std::vector<char>> bodies(urls.size());
    long serverTime = kNoServerTime;
    // `transferred` and `bodies` are indexed like `urls`, so answer i belongs to `requested[i]`;
    // one server time is read for the whole batch.
    const std::vector<bool> transferred = request.multi(urls, &bodies, &serverTime);
    // A refused renewal fails the whole batch before any answer is taken, so `received` gets
    // nothing from this call.
    if (!loginStillValid(serverTime)) return -1;
    int result = 0;
    // A failed transfer or a bad body makes the result -1, but the remaining answers are still
    // taken, so partial results reach the caller.
    for (size_t i = 0; i < urls.size(); ++i) {
        if (!transferred[i]) {
            result = -1;
        } else if (!takeAnswer(bodies[i], requested[i], received)) {
            K7D_LOG_WARNING("malformed tile answer:", urls[i]);
            result = -1;
        }
    }
    return result;
}

bool ServerDataSource::takeAnswer(const std::vector<char>& body, const std::vector<std::string>& requested,
                                  ReceivedTiles* received) {
    // The answer is split into a private map first, so that a bad body adds nothing to `received`;
    // on failure the parts already cut are freed here.
    ReceivedTiles parts;
    // An empty body is no answer: it must not say that the keys have no tile.
    if (!dataSplit(body.data(), body.size(), &parts)) {
        freeReceived(&parts);
        return false;
    }
    // Unrequested keys are removed before the merge, so every buffer left in parts belongs to a
    // requested key and is moved below.
    dropUnrequested(requested, &parts);
    for (const std::string& key : requested) {
        const auto part = parts.find(key);
        // A requested key the container left out gets the null, zero-length absent mark, which
        // tells the caller the service has no tile there.
        if (part == parts.end()) {
            putReceived(received, key, nullptr, 0);
        } else {
            // The buffer moves to `received`; parts then goes out of scope without freeing it,
            // which is why `freeReceived` is not called on success.
            putReceived(received, key, part->second.first, part->second.second);
        }
    }
    return true;
}

int ServerDataSource::getDrawData(const std::string& key, char** buffer, int* length) {
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    std::vector<char> body;
    long serverTime = kNoServerTime;
    // One key with quadNum of at least 1 gives exactly one URL.
    request.single(createURL({key}).front(), &body, &serverTime);
    // Unlike the batch path, an empty body here is simply a failure: a single-key fetch has no
    // absent mark.
    if (!loginStillValid(serverTime) || body.empty()) return -1;
    ReceivedTiles parts;
    const bool split = dataSplit(body.data(), body.size(), &parts);
    auto found = parts.find(key);
    // A bad split and a missing key both free whatever was cut and return -1, leaving the out
    // parameters untouched.
    if (!split || found == parts.end()) {
        freeReceived(&parts);
        return -1;
    }
    *buffer = found->second.first;
    *length = found->second.second;
    // The handed-out buffer leaves the map first, so that `freeReceived` frees only the other
    // parts.
    parts.erase(found);
    freeReceived(&parts);
    return 0;
}

int ServerDataSource::getGlobalData(char** buffer, int* length) {
    const std::string url = dataUrl(m_setting.fileCgi) + "?file=" + m_setting.globalPath + m_cid +
                            m_setting.globalDataExt + "&date=" + m_gVersion;
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    // A failed transfer is tried again up to kAttempts times, but a transfer that succeeds with an
    // empty body ends at once with -1.
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        std::vector<char> body;
        if (!request.single(url, &body, nullptr)) continue;
        if (body.empty()) return -1;
        *buffer = new char[body.size()];
        std::memcpy(*buffer, body.data(), body.size());
        *length = static_cast<int>(body.size());
        return 0;
    }
    return -1;
}

int ServerDataSource::checkMapArea(const std::string& key) {
    char* buffer = nullptr;
    int length = 0;
    // Reuses the single-tile fetch, so any fetch failure, including a missing key, answers -1 for
    // unknown.
    if (getDrawData(key, &buffer, &length) != 0) return -1;
    K7DataCtg tile;
    const bool decoded = tile.setBinaryBounded(buffer, static_cast<size_t>(length));
    delete[] buffer;
    if (!decoded) return -1;
    // Without content 1 the tile holds no map content and answers 0, not -1.
    K7DataCtg* content = tile.getContents<K7DataCtg>(1);
    if (content == nullptr) return 0;
    size_t records = 0;
    // Sections 1 to 3 are counted; one record in any of them is enough to answer 1.
    for (unsigned section = 1; section <= 3; ++section) {
        if (K7DataCtg* part = content->getContents<K7DataCtg>(section))
            records += part->getContents().size();
    }
    return records > 0 ? 1 : 0;
}

std::string ServerDataSource::getVersion(int kind) {
    // Divisions without version files answer empty without sending any request.
    if (!Settings::hasVersionFiles(m_div)) return std::string();
    const std::string url = "https://" + m_setting.configHost + m_setting.kindPath(kind) + m_cid +
                            m_setting.versionExtension(m_div, kind);
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        std::vector<char> body;
        if (!request.single(url, &body, nullptr)) continue;
        std::string version(body.begin(), body.end());
        // Every CR and LF is removed, not only trailing ones, so a body "abc\r\n" becomes "abc".
        version.erase(std::remove_if(version.begin(), version.end(),
                                     [](char c) { return c == '\r' || c == '\n'; }),
                      version.end());
        return version;
    }
    // After kAttempts failed transfers the answer is empty, the same as for a division without
    // version files.
    return std::string();
}

bool ServerDataSource::dataSplit(const char* body, size_t length, ReceivedTiles* received) {
    K7DataRecordHeader container;
    // The whole body must start with one group record whose header and content fit within length.
    if (!readRecord(body, length, K7DataTile::GROUP_TAG, &container)) {
        K7D_LOG_WARNING("tile answer is no whole container, bytes:", length);
        return false;
    }
    // An empty container is a valid answer with no tiles, so `takeAnswer` gives each requested key
    // the absent mark.
    if (container.contentLength() == 0) return true;
    size_t offset = container.headerLength();
    // Offset is always the start of the next tile record and advances by whole records, so
    // trailing bytes that do not form a whole record fail the split.
    while (offset < length) {
        K7DataRecordHeader tile;
        if (!readRecord(body + offset, length - offset, K7DataTile::GROUP_TAG, &tile)) {
            K7D_LOG_WARNING("tile record is cut or not a group at offset", offset, "bytes:", length);
            return false;
        }
        // The key is read from the tile record's content and is bounded by its content length.
        const std::string key = getQuadKey(body + offset + tile.headerLength(), tile.contentLength());
        if (key.empty()) {
            K7D_LOG_WARNING("tile record without quad key at offset", offset);
            return false;
        }
        // The stored part is the whole tile record, header included, which is what the single-tile
        // `getDrawData` hands back.
        storePart(key, body + offset, tile.recordLength(), received);
        offset += tile.recordLength();
    }
    return true;
}

std::string ServerDataSource::getQuadKey(const char* content, size_t length) {
    K7DataRecordHeader head;
    // The content must itself start with a non-empty group whose first child is the key record.
    if (!readRecord(content, length, K7DataTile::GROUP_TAG, &head) || head.contentLength() == 0) {
        return std::string();
    }
    const char* keyRecord = content + head.headerLength();
    K7DataRecordHeader key;
    // The key record is read within the inner group's content length, so the key cannot run past
    // that group.
    if (!readRecord(keyRecord, head.contentLength(), K7DataTile::QUAD_KEY_TAG, &key)) {
        return std::string();
    }
    return std::string(keyRecord + key.headerLength(), key.contentLength());
}

bool ServerDataSource::loginStillValid(long serverTime) {
    // When no Date header came back there is nothing to check and the answer is used; otherwise
    // checkAuth must answer 0.
    return serverTime == kNoServerTime || AuthManager::checkAuth(serverTime) == 0;
}

std::string ServerDataSource::dataUrl(const std::string& cgi) const {
    return "https://" + m_setting.dataHost + cgi;
}

} // namespace qiv
