#ifndef TOLKMAPS_MODEL_FETCHBACKOFF_H
#define TOLKMAPS_MODEL_FETCHBACKOFF_H

#include <chrono>
#include <random>

#include "Mutex.h"

namespace qiv {

// Spaces out requests to a source that keeps failing, so that frames asking
// again and again do not hammer a service that is down or refusing: after n
// failures in a row the next request waits base * 2^(n-1), at most the
// ceiling, each wait drawn between 3/4 and 5/4 of that so that many clients
// do not come back in step. A success clears it. Any thread may call.
class FetchBackoff {
public:
    using Clock = std::chrono::steady_clock;

    explicit FetchBackoff(Clock::duration base = std::chrono::milliseconds(500),
                          Clock::duration ceiling = std::chrono::seconds(30));

    // Whether a request may go out at `now`.
    bool ready(Clock::time_point now) const;
    // A request that ended at `now` failed, or succeeded.
    void failed(Clock::time_point now);
    void succeeded();

private:
    const Clock::duration m_base;
    const Clock::duration m_ceiling;
    // Guards the failure count, next try and random draws. Taken alone.
    mutable Mutex m_mutex;
    int m_failures TM_GUARDED_BY(m_mutex) = 0;
    Clock::time_point m_nextTry TM_GUARDED_BY(m_mutex);
    std::minstd_rand m_random TM_GUARDED_BY(m_mutex);
};

} // namespace qiv

#endif
