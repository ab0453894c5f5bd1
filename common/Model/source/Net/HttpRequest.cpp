/*
 * Runs HTTPS GETs through libcurl easy handles that EasyInit sets up from the instance's timeouts,
 * authority file, proxy and verification flag. single performs one handle directly. multi drives
 * one handle per URL on a multi handle until none is running, then reads each completion to set
 * its flag and the server time. Headers are collected so that getTime can find the Date line.
 */
#include "HttpRequest.h"

#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "HttpDateReader.h"
#include "Log.h"

namespace qiv {

namespace {

constexpr size_t kErrorBufferSize = 1024;
// A wait that times out still returns CURLM_OK, so this only bounds each sleep between perform
// calls.
constexpr int kMultiWaitMs = 10000;

std::atomic<bool> g_verifyPeer{true};

// Whether the line starts with "Date: ", the name in any ASCII case (HTTP/2
// sends header names in lower case).
bool isDateLine(const std::string& line) {
    const char* const lowerField = "date: ";
    const size_t length = std::strlen(lowerField);
    if (line.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = line[i];
        // Only ASCII capitals are folded; the colon and space must match exactly, so "Date :" is
        // not taken.
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != lowerField[i]) return false;
    }
    return true;
}

size_t appendBytes(char* data, size_t size, size_t count, void* target) {
    auto* bytes = static_cast<std::vector<char>*>(target);
    size_t length = size * count;
    bytes->insert(bytes->end(), data, data + length);
    // Returning the full count tells libcurl every byte was taken; any other value makes it abort
    // the transfer.
    return length;
}

} // namespace

// The process-wide flag is copied here, so a later setPeerVerification affects only requests built
// after it.
HttpRequest::HttpRequest()
    : m_lowSpeedBytes(1024), m_lowSpeedSeconds(10), m_connectSeconds(10), m_verifyPeer(g_verifyPeer) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setPeerVerification(bool verify) {
    g_verifyPeer = verify;
    warnWhenUnverified();
}

bool HttpRequest::peerVerification() { return g_verifyPeer; }

void HttpRequest::warnWhenUnverified() {
    if (!g_verifyPeer) K7D_LOG_WARNING("TLS peer verification is OFF: server identities are not checked");
}

size_t HttpRequest::callbackWrite(char* data, size_t size, size_t count, void* target) {
    return appendBytes(data, size, count, target);
}

size_t HttpRequest::header_callback(char* data, size_t size, size_t count, void* target) {
    return appendBytes(data, size, count, target);
}

CURL* HttpRequest::EasyInit(const std::string& url, std::vector<char>* body,
                            std::vector<char>* header, char* errorBuffer) {
    CURL* handle = curl_easy_init();
    if (handle == nullptr) return nullptr;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpRequest::callbackWrite);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
    // libcurl writes into this buffer while the handle lives, so the caller's array must outlive
    // the handle; single and multi keep it until cleanup.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, m_connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, m_lowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, m_lowSpeedSeconds);
    // FAILONERROR turns status 400 and above into a transfer error; NOSIGNAL stops libcurl from
    // using signals for its timeouts in a threaded process.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &HttpRequest::header_callback);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, header);
    // Without an authority file libcurl verifies against the system store.
    if (!m_caPath.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, m_caPath.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, m_verifyPeer ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, m_verifyPeer ? 2L : 0L);
    if (!m_proxy.empty()) curl_easy_setopt(handle, CURLOPT_PROXY, m_proxy.c_str());
    return handle;
}

bool HttpRequest::single(std::string url, std::vector<char>* body, long* serverTime) {
    std::array<char, kErrorBufferSize> error{};
    std::vector<char> header;
    CURL* handle = EasyInit(url, body, &header, error.data());
    if (handle == nullptr) return false;
    CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (result != CURLE_OK) {
        body->clear();
        return false;
    }
    if (serverTime != nullptr) getTime(std::string(header.begin(), header.end()), serverTime);
    return true;
}

std::vector<bool> HttpRequest::multi(std::vector<std::string> urls,
                                     std::vector<std::vector<char>>* bodies, long* serverTime) {
    size_t count = urls.size();
    std::vector<bool> flags(count, false);
    if (bodies->size() < count) throw std::out_of_range("fewer bodies than URLs");
    std::vector<CURL*> handles(count, nullptr);
    std::vector<std::vector<char>> headers(count);
    std::vector<std::array<char, kErrorBufferSize>> errors(count);
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return flags;
    for (size_t i = 0; i < count; ++i) {
        handles[i] = EasyInit(urls[i], &(*bodies)[i], &headers[i], errors[i].data());
        if (handles[i] == nullptr) {
            // If one handle cannot be made, those already added are released before any perform,
            // and every flag stays false.
            releaseTransfers(multi, handles);
            return flags;
        }
        curl_multi_add_handle(multi, handles[i]);
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    while (running > 0) {
        if (curl_multi_wait(multi, nullptr, 0, kMultiWaitMs, nullptr) != CURLM_OK) {
            // A wait error abandons the batch, and every flag stays false, even for transfers that
            // had finished.
            releaseTransfers(multi, handles);
            return flags;
        }
        curl_multi_perform(multi, &running);
    }
    bool timeFound = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        // A failed transfer skips the search, so its flag stays false; otherwise the finished
        // handle is mapped back to its index.
        for (size_t i = 0; i < count && result == CURLE_OK; ++i) {
            if (handles[i] != handle) continue;
            long status = 0;
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            if (status != 200) break;
            flags[i] = true;
            // The time is taken only from the first answer whose Date parses; an answer without
            // one leaves timeFound false for a later answer.
            if (serverTime != nullptr && !timeFound) {
                timeFound = getTime(std::string(headers[i].begin(), headers[i].end()), serverTime);
            }
            break;
        }
        // Each reported handle is freed and its slot nulled here, so releaseTransfers frees only
        // those that never reported.
        finishTransfer(multi, handles, handle);
    }
    releaseTransfers(multi, handles);
    return flags;
}

void HttpRequest::finishTransfer(CURLM* multi, std::vector<CURL*>& handles, CURL* handle) {
    curl_multi_remove_handle(multi, handle);
    curl_easy_cleanup(handle);
    for (CURL*& slot : handles) {
        if (slot == handle) slot = nullptr;
    }
}

void HttpRequest::releaseTransfers(CURLM* multi, std::vector<CURL*>& handles) {
    for (CURL* handle : handles) {
        if (handle != nullptr) finishTransfer(multi, handles, handle);
    }
    curl_multi_cleanup(multi);
}

bool HttpRequest::getTime(const std::string& header, long* time) {
    size_t start = 0;
    // Lines end with CRLF, and the last piece runs to the end of the block; after it, start passes
    // the size and the loop ends.
    while (start <= header.size()) {
        size_t end = header.find("\r\n", start);
        if (end == std::string::npos) end = header.size();
        const std::string line = header.substr(start, end - start);
        start = end + 2;
        if (!isDateLine(line)) continue;
        // The first Date line decides, and a later one is not tried if it fails; cutting six
        // characters removes the name in any case.
        return HttpDateReader::parse(line.substr(std::strlen("Date: ")), time);
    }
    return false;
}

} // namespace qiv
