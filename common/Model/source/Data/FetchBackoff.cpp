/*
 * Turns consecutive failures, kept under one mutex, into the earliest time the next request may go
 * out: `failed` pushes that time forward, `succeeded` resets it and `ready` compares against it.
 */
#include "FetchBackoff.h"

#include <algorithm>

namespace qiv {

FetchBackoff::FetchBackoff(Clock::duration base, Clock::duration ceiling)
    : m_base(base), m_ceiling(ceiling), m_random(std::random_device{}()) {}

bool FetchBackoff::ready(Clock::time_point now) const {
    MutexLock lock(m_mutex);
    return now >= m_nextTry;
}

void FetchBackoff::failed(Clock::time_point now) {
    MutexLock lock(m_mutex);
    m_failures = std::min(m_failures + 1, 30);
    Clock::duration wait = m_base;
    // The cap of 30 and the stop at the ceiling keep the doubling from overflowing. With base 500
    // ms, a third failure waits 2 s, drawn between 1.5 and 2.5 s.
    for (int i = 1; i < m_failures && wait < m_ceiling; ++i) wait *= 2;
    wait = std::min(wait, m_ceiling);
    std::uniform_real_distribution<double> jitter(0.75, 1.25);
    m_nextTry = now + std::chrono::duration_cast<Clock::duration>(wait * jitter(m_random));
}

void FetchBackoff::succeeded() {
    MutexLock lock(m_mutex);
    m_failures = 0;
    m_nextTry = Clock::time_point();
}

} // namespace qiv
