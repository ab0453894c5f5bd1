#ifndef TOLKMAPS_MODEL_HTTPDATEREADER_H
#define TOLKMAPS_MODEL_HTTPDATEREADER_H

#include <string>

namespace qiv {

// The fixed date form of HTTP headers, "Fri, 11 Dec 2026 10:30:05 GMT", read
// without the C library's locale: day and month names are always English.
// Stateless; any thread.
class HttpDateReader {
public:
    // Seconds since 1970-01-01 00:00:00 UTC into `time`. False, with `time`
    // untouched, unless `text` is exactly that form with a known day name,
    // a known month name, a day that exists in that month, hours 0-23,
    // minutes 0-59 and seconds 0-60.
    static bool parse(const std::string& text, long* time);
};

} // namespace qiv

#endif
