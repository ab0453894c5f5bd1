#include "NonceChecks.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>

namespace tolkmaps::service {

// One login's check: answered once, by the store's outcome or by its wait
// running out, whichever comes first.
struct NonceChecks::Check {
    NonceClaim claim;
    time_t now;
    Done done;
    std::atomic<bool> answered{false};

    // Answers the login unless it was answered already; true when this call did.
    bool answer(NonceStore::Outcome outcome) {
        if (answered.exchange(true)) return false;
        done(outcome);
        return true;
    }
};

NonceChecks::NonceChecks(NonceStore& store, int threads, std::chrono::milliseconds wait, size_t maxWaiting)
    : m_store(store), m_wait(wait), m_maxWaiting(maxWaiting), m_workers(threads), m_timers(1) {}

NonceChecks::~NonceChecks() {
    m_timers.stop();
    m_workers.stop();
    m_timers.join();
    m_workers.join();
}

void NonceChecks::check(NonceClaim claim, time_t now, Done done) {
    if (m_waiting.fetch_add(1) >= m_maxWaiting) {
        --m_waiting;
        done(NonceStore::Outcome::Unavailable);
        return;
    }
    auto check = std::make_shared<Check>();
    check->claim = std::move(claim);
    check->now = now;
    check->done = std::move(done);
    auto timer = std::make_shared<boost::asio::steady_timer>(m_timers, m_wait);
    timer->async_wait([timer, check](const boost::system::error_code& error) {
        if (!error) check->answer(NonceStore::Outcome::Unavailable);
    });
    boost::asio::post(m_workers, [this, check] { run(*check); });
}

void NonceChecks::run(Check& check) {
    // A login given up on before its turn costs the store nothing.
    if (!check.answered.load()) {
        const NonceStore::Outcome outcome = m_store.record(check.claim, check.now);
        if (!check.answer(outcome) && outcome == NonceStore::Outcome::New) m_store.release(check.claim);
    }
    --m_waiting;
}

}  // namespace tolkmaps::service
