#ifndef TOLKMAPS_SERVICE_ACCESSLOG_H
#define TOLKMAPS_SERVICE_ACCESSLOG_H

#include "LineWriter.h"

#include <cstdio>
#include <string>

namespace tolkmaps::service {

// One line per answered request on a stream:
//   "2026-01-02T03:04:05Z 127.0.0.1 GET /Veltar/tiles?cid=x&quad=01 200 5120 0.42ms"
// Values of login parameters (consumer key, nonce, signature) are replaced by
// "-", so that no credential reaches the log; long targets are cut (the
// full length follows as "...(5001B)") and blanks and unprintable bytes
// escaped, so that a line always has its seven fields. Any thread may write,
// and never waits for the stream: lines go out on the log's own thread, and
// are dropped (and counted) while the stream takes none (LineWriter).
class AccessLog {
public:
    // The stream's descriptor is written to directly; the stream must stay
    // open while the log lives.
    explicit AccessLog(FILE* stream) : m_writer(fileno(stream)) {}

    void write(const std::string& remote, const std::string& method, const std::string& target,
               int status, size_t bytes, double milliseconds);

    // The target as it appears in the log.
    static std::string redact(const std::string& target);

private:
    static std::string printable(const std::string& text);

    LineWriter m_writer;
};

}  // namespace tolkmaps::service

#endif
