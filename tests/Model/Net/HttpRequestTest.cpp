/*
 * Tests HttpRequest and HttpDateReader without a server. They cover getTime's search for a Date
 * line in a raw header block, the strict parse of the fixed date form, and the write and header
 * callbacks appending to a char vector. They also check that multi refuses too few bodies and that
 * thread_setup and thread_cleanup are counted. Each table case starts from an untouched value, so
 * a refused input can be seen to leave the output alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "HttpDateReader.h"
#include "HttpRequest.h"
#include "opensslthreadlock.h"

using qiv::HttpDateReader;
using qiv::HttpRequest;

TEST(HttpRequestTest, GetTimeTakesTheFirstDateLineOnly) {
    const long untouched = -42;
    const long expected = 1796985005;  // 2026-12-11 10:30:05 UTC
    struct Case {
        const char* name;
        std::string header;
        bool found;
        long time;
    } cases[] = {
        {"date among other lines",
         "HTTP/1.1 200 OK\r\nServer: x\r\nDate: Fri, 11 Dec 2026 10:30:05 GMT\r\nContent-Length: 3\r\n\r\n",
         true, expected},
        {"lower-case name", "date: Fri, 11 Dec 2026 10:30:05 GMT\r\n", true, expected},
        {"no date line", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", false, untouched},
        {"empty block", "", false, untouched},
        {"other format stops the search",
         "Date: 2026-12-11T10:30:05Z\r\nDate: Fri, 11 Dec 2026 10:30:05 GMT\r\n", false, untouched},
        {"trailing characters", "Date: Fri, 11 Dec 2026 10:30:05 GMT+1\r\n", false, untouched},
        {"name must start the line", "X-Date: Fri, 11 Dec 2026 10:30:05 GMT\r\n", false, untouched},
        {"last line without line end", "Server: x\r\nDate: Fri, 11 Dec 2026 10:30:05 GMT", true,
         expected},
    };
    // The name matches at a line start in any case, only the first Date line is read and it must
    // parse fully, and the last line may lack its line end.
    for (const Case& c : cases) {
        long time = untouched;
        EXPECT_EQ(c.found, HttpRequest::getTime(c.header, &time)) << c.name;
        EXPECT_EQ(c.time, time) << c.name;
    }
}

TEST(HttpDateReaderTest, ReadsTheFixedFormInUtcAndRefusesEverythingElse) {
    const long untouched = -42;
    const struct {
        const char* text;
        long time;  // `untouched` when refused
    } cases[] = {
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599},
        {"Fri, 31 Dec 2027 12:00:00 GMT", 1830254400},
        {"Wed, 01 Mar 2000 00:00:60 GMT", 951868860},
        {"Sun, 29 Feb 2026 10:00:00 GMT", untouched},  // 2026 is no leap year
        {"Sun, 31 Nov 2026 10:00:00 GMT", untouched},
        {"Sun, 00 Nov 2026 10:00:00 GMT", untouched},
        {"Sun, 01 Nov 2026 24:00:00 GMT", untouched},
        {"Sun, 01 Nov 2026 10:60:00 GMT", untouched},
        {"Sun, 01 Nov 2026 10:00:61 GMT", untouched},
        {"Son, 01 Nov 2026 10:00:00 GMT", untouched},  // day name of another language
        {"Sun, 01 Okt 2026 10:00:00 GMT", untouched},
        {"sun, 01 nov 2026 10:00:00 GMT", untouched},
        {"Sun, 1 Nov 2026 10:00:00 GMT", untouched},
        {"Sun, 01 Nov 2026 10:00:00 UTC", untouched},
        {"Sun, 01 Nov 2026 10:00:00 GMT ", untouched},
        {"Sun 01 Nov 2026 10:00:00 GMT", untouched},
        {"Sun, 01 Nov 20x6 10:00:00 GMT", untouched},
        {"Sun, 01 Nov -026 10:00:00 GMT", untouched},
        {"Sunday, 01-Nov-26 10:00:00 GMT", untouched},
        {"", untouched},
    };
    // Only "Day, DD Mon YYYY HH:MM:SS GMT" is accepted, with English names in their usual case, a
    // two-digit day and a four-digit year, dates checked against the calendar, seconds up to 60,
    // and nothing after GMT. Second 60 rolls into the next minute: 951868800 + 60 gives 951868860.
    for (const auto& c : cases) {
        long time = untouched;
        EXPECT_EQ(c.time != untouched, HttpDateReader::parse(c.text, &time)) << c.text;
        EXPECT_EQ(c.time, time) << c.text;
    }
}

TEST(HttpRequestTest, CallbacksAppendEverythingTheyAreGiven) {
    std::vector<char> target{'a'};
    char data[] = "bcdefg";
    // callbackWrite appends size × count = 3 × 2 = 6 bytes, "bcdefg"; header_callback appends 1 ×
    // 2 = 2 bytes, "bc". Each returns the number of bytes it took.
    EXPECT_EQ(6u, HttpRequest::callbackWrite(data, 3, 2, &target));
    EXPECT_EQ(2u, HttpRequest::header_callback(data, 1, 2, &target));
    EXPECT_EQ("abcdefgbc", std::string(target.begin(), target.end()));
}

TEST(HttpRequestTest, MultiRefusesTooFewBodiesBeforeSendingAnything) {
    HttpRequest request;
    std::vector<std::vector<char>> bodies(1);
    // Two URLs with one body throw std::out_of_range; the port-1 URLs would fail if anything were
    // sent.
    EXPECT_THROW(request.multi({"https://localhost:1/a", "https://localhost:1/b"}, &bodies, nullptr),
                 std::out_of_range);
}

TEST(HttpRequestTest, TlsSetupIsCountedUntilTheLastUserLeaves) {
    // Each setup returns 1. Cleanup returns 1 while a setup remains to undo and 0 once the count
    // is back at zero, so two setups need two cleanups before the third returns 0.
    ASSERT_EQ(0, qiv::thread_cleanup()) << "nothing set up yet";
    EXPECT_EQ(1, qiv::thread_setup());
    EXPECT_EQ(1, qiv::thread_setup());
    EXPECT_EQ(1, qiv::thread_cleanup());
    EXPECT_EQ(1, qiv::thread_cleanup());
    EXPECT_EQ(0, qiv::thread_cleanup());
}
