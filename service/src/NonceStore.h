#ifndef TOLKMAPS_SERVICE_NONCESTORE_H
#define TOLKMAPS_SERVICE_NONCESTORE_H

#include "NonceClaim.h"

#include <ctime>
#include <string>

namespace tolkmaps::service {

// Where the (consumer key, nonce) pairs of accepted logins are remembered
// for as long as their timestamps are inside the window, so that a signed
// login is accepted once. Implementations are safe to use from several
// threads.
class NonceStore {
public:
    enum class Outcome { New, Replayed, Unavailable };

    // The clock difference allowed between copies of the service that share
    // one store: a pair is kept this much longer than the window needs.
    static constexpr long kClockSkewSeconds = 30;

    explicit NonceStore(long windowSeconds) : m_windowSeconds(windowSeconds) {}
    virtual ~NonceStore() = default;
    NonceStore(const NonceStore&) = delete;
    NonceStore& operator=(const NonceStore&) = delete;

    long windowSeconds() const { return m_windowSeconds; }
    // True when the timestamp lies within the window around `now`.
    bool timestampFresh(time_t timestamp, time_t now) const {
        return timestamp >= now - m_windowSeconds && timestamp <= now + m_windowSeconds;
    }
    // Records the claim's pair: New when it was not recorded before, or was
    // recorded by this same claim (a write repeated after a lost reply),
    // Replayed when another claim recorded it, Unavailable when the store
    // cannot tell or has no room. May wait on a remote store.
    virtual Outcome record(const NonceClaim& claim, time_t now) = 0;
    // Forgets the pair when this claim recorded it: for a login that was
    // refused after all (its wait ran out), so that the client's retry of
    // the same request is taken. A pair recorded by another claim stays.
    virtual void release(const NonceClaim& claim) = 0;

    // Records the pair under a claim of its own.
    Outcome record(const std::string& consumerKey, const std::string& nonce, time_t timestamp, time_t now) {
        return record(NonceClaim::make(consumerKey, nonce, timestamp), now);
    }

private:
    long m_windowSeconds;
};

}  // namespace tolkmaps::service

#endif
