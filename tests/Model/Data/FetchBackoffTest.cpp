/*
 * Tests FetchBackoff by probing ready at 5 ms steps from a fixed start instead of sleeping, which
 * measures the wait it imposes after a run of failures. The cases expect a 500 ms base that
 * doubles with each failure up to a 30 s ceiling, each within a quarter either way for jitter. A
 * success must start the run over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "FetchBackoff.h"

using qiv::FetchBackoff;
using std::chrono::milliseconds;

namespace {

// The wait after `failures` failures in a row, measured by the earliest
// time a request is let out again.
milliseconds waitAfter(FetchBackoff& backoff, int failures, FetchBackoff::Clock::time_point start) {
    for (int i = 0; i < failures; ++i) backoff.failed(start);
    milliseconds wait{0};
    while (!backoff.ready(start + wait)) wait += milliseconds(5);
    return wait;
}

} // namespace

TEST(FetchBackoffTest, WaitsDoubleWithJitterUpToTheCeilingAndASuccessClearsThem) {
    const auto start = FetchBackoff::Clock::now();
    struct Case {
        int failures;
        milliseconds nominal;
    };
    // After 6 failures the wait is 500 ms doubled five times, 16 s. Doubling once more would give
    // 32 s, so from 7 failures on the 30 s ceiling applies.
    const Case cases[] = {{1, milliseconds(500)}, {2, milliseconds(1000)}, {3, milliseconds(2000)},
                          {6, milliseconds(16000)}, {7, milliseconds(30000)}, {40, milliseconds(30000)}};
    for (const Case& c : cases) {
        FetchBackoff backoff(milliseconds(500), milliseconds(30000));
        EXPECT_TRUE(backoff.ready(start));
        const milliseconds wait = waitAfter(backoff, c.failures, start);
        EXPECT_GE(wait, c.nominal * 3 / 4 - milliseconds(5)) << c.failures;
        EXPECT_LE(wait, c.nominal * 5 / 4 + milliseconds(5)) << c.failures;
        backoff.succeeded();
        EXPECT_TRUE(backoff.ready(start)) << c.failures;
        // 630 ms is the 500 ms base plus a quarter, 625 ms, with room for the 5 ms probing step.
        EXPECT_LE(waitAfter(backoff, 1, start), milliseconds(630)) << "a success did not start over";
    }
}

TEST(FetchBackoffTest, ClientsFailingTogetherComeBackApart) {
    const auto start = FetchBackoff::Clock::now();
    std::set<long> waits;
    for (int i = 0; i < 8; ++i) {
        FetchBackoff backoff;
        waits.insert(static_cast<long>(waitAfter(backoff, 3, start).count()));
    }
    // Eight default backoffs after three failures must give more than three distinct waits, so the
    // jitter spreads clients that failed together.
    EXPECT_GT(waits.size(), 3u);
}
