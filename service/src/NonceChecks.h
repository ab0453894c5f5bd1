#ifndef TOLKMAPS_SERVICE_NONCECHECKS_H
#define TOLKMAPS_SERVICE_NONCECHECKS_H

#include "NonceStore.h"

#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <functional>

namespace tolkmaps::service {

// Runs logins' nonce checks off the serving threads, so that a slow nonce
// store holds up only the logins that wait for it. Each check runs on a
// worker of the pool and its login waits at most `wait`: when the wait runs
// out first the login is told Unavailable and, should the store record the
// claim after all, the claim is released again, so that the client's retry
// of the same request is taken. At most `maxWaiting` checks wait at once;
// beyond that a check is Unavailable at once.
class NonceChecks {
public:
    using Done = std::function<void(NonceStore::Outcome)>;

    // The store must outlive the checks.
    NonceChecks(NonceStore& store, int threads, std::chrono::milliseconds wait, size_t maxWaiting);
    // Waits for the checks under way; the ones not started are dropped
    // unanswered.
    ~NonceChecks();
    NonceChecks(const NonceChecks&) = delete;
    NonceChecks& operator=(const NonceChecks&) = delete;

    // Calls `done` exactly once with the claim's outcome, on a worker, on
    // the timer thread or, when too many checks wait, on the calling thread.
    void check(NonceClaim claim, time_t now, Done done);

private:
    struct Check;

    void run(Check& check);

    NonceStore& m_store;
    const std::chrono::milliseconds m_wait;
    const size_t m_maxWaiting;
    std::atomic<size_t> m_waiting{0};
    boost::asio::thread_pool m_workers;
    boost::asio::thread_pool m_timers;
};

}  // namespace tolkmaps::service

#endif
