#ifndef TOLKMAPS_SERVICE_NONCESTORE_H
#define TOLKMAPS_SERVICE_NONCESTORE_H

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

    explicit NonceStore(long windowSeconds) : m_windowSeconds(windowSeconds) {}
    virtual ~NonceStore() = default;
    NonceStore(const NonceStore&) = delete;
    NonceStore& operator=(const NonceStore&) = delete;

    long windowSeconds() const { return m_windowSeconds; }
    // True when the timestamp lies within the window around `now`.
    bool timestampFresh(time_t timestamp, time_t now) const {
        return timestamp >= now - m_windowSeconds && timestamp <= now + m_windowSeconds;
    }
    // Records the pair: New when it was not recorded before, Replayed when it
    // was, Unavailable when the store cannot tell.
    virtual Outcome record(const std::string& consumerKey, const std::string& nonce, time_t timestamp,
                           time_t now) = 0;

private:
    long m_windowSeconds;
};

}  // namespace tolkmaps::service

#endif
