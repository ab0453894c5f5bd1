#ifndef TOLKMAPS_MODEL_HTTPREQUEST_H
#define TOLKMAPS_MODEL_HTTPREQUEST_H

#include <curl/curl.h>

#include <string>
#include <vector>

namespace qiv {

// HTTPS GET over libcurl: one URL (`single`) or several in parallel (`multi`).
// Build one on the stack per operation, set `m_caPath` and `m_proxy`, run one
// call and drop it; an instance is never shared between threads. Bodies are
// the caller's; gzip answers arrive decoded.
// The server's certificate and host name are always verified: against the
// authority file `m_caPath` when one is given, else against the system trust
// store. Only an explicit `setPeerVerification(false)` turns that off.
class HttpRequest {
public:
    // How many times a request to the service is tried before it counts as failed.
    static constexpr int kAttempts = 4;

    // `m_verifyPeer` starts as the process-wide setting.
    HttpRequest();
    virtual ~HttpRequest();

    // Process-wide: whether requests built from now on verify the server.
    // Turning it off is logged as a warning here and at every TLS set-up
    // (each start-up and each engine) for as long as it stays off.
    static void setPeerVerification(bool verify);
    static bool peerVerification();
    // Logs the warning while verification is off.
    static void warnWhenUnverified();

    // One GET. True when the transfer ended without error (status 400 and
    // above count as errors); on failure `body` is emptied. When `serverTime`
    // is not null and the answer has a parsable "Date" header, it receives
    // that time, else it is left as it was.
    bool single(std::string url, std::vector<char>* body, long* serverTime);
    // All URLs in parallel; element i is true when transfer i completed with
    // status 200. `bodies` must hold at least as many vectors as there are
    // URLs (std::out_of_range otherwise, before anything is sent). The server
    // time comes from the first successful answer that has one.
    std::vector<bool> multi(std::vector<std::string> urls, std::vector<std::vector<char>>* bodies,
                            long* serverTime);
    // A configured easy handle for one transfer, or null.
    CURL* EasyInit(const std::string& url, std::vector<char>* body, std::vector<char>* header,
                   char* errorBuffer);

    // The time, in seconds since 1970 UTC, of the first "Date: " header line
    // (name in any case) of a raw header block, in the fixed form "Date: Fri,
    // 11 Dec 2026 10:30:05 GMT" (day and month names in English whatever the
    // process locale). False when there is none or when that line does not parse.
    static bool getTime(const std::string& header, long* time);

    static size_t callbackWrite(char* data, size_t size, size_t count, void* target);
    static size_t header_callback(char* data, size_t size, size_t count, void* target);

    // A transfer is given up when it moves fewer than m_lowSpeedBytes bytes a
    // second for m_lowSpeedSeconds seconds, or when it has not connected
    // within m_connectSeconds: a slow but moving link may take as long as it
    // needs, a stalled one is dropped.
    long m_lowSpeedBytes;
    long m_lowSpeedSeconds;
    long m_connectSeconds;
    std::string m_caPath;
    std::string m_proxy;
    bool m_verifyPeer;

private:
    static void releaseTransfers(CURLM* multi, std::vector<CURL*>& handles);
    static void finishTransfer(CURLM* multi, std::vector<CURL*>& handles, CURL* handle);
};

} // namespace qiv

#endif
