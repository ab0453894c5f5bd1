#ifndef TOLKMAPS_SERVICE_REDISNONCESTORE_H
#define TOLKMAPS_SERVICE_REDISNONCESTORE_H

#include "Mutex.h"
#include "NonceStore.h"
#include "RedisAddress.h"

#include <chrono>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace tolkmaps::service {

// The nonce store shared by several copies of the service: each pair is
// recorded in Redis with one atomic set-if-absent whose value is the claim's
// token, and which expires once the pair's timestamp has surely left every
// copy's window (the window on both sides plus the allowed clock skew). A
// set repeated after a lost reply finds its own token and counts as new,
// never as a replay. Commands run on connections of a small pool, outside
// any lock, so that one slow round trip holds up only its own login. When
// Redis cannot be reached, or refuses the write (full: it is run with
// maxmemory and noeviction), record() answers Unavailable, at once for a
// short pause after a failure to connect, and the change is logged once.
class RedisNonceStore : public NonceStore {
public:
    // How long a command may wait for its reply. Longer than a login waits
    // (NonceChecks), so that the outcome of a login given up on is still
    // learnt, and released.
    static constexpr std::chrono::milliseconds kCommandTimeout{5000};

    // Connects on first use, not here. Pairs are kept for twice the window
    // plus the clock skew allowed between the copies.
    RedisNonceStore(const RedisAddress& address, long windowSeconds, long clockSkewSeconds = kClockSkewSeconds);
    ~RedisNonceStore() override;

    using NonceStore::record;
    Outcome record(const NonceClaim& claim, time_t now) override;
    void release(const NonceClaim& claim) override;

private:
    using Clock = std::chrono::steady_clock;

    // A connection of the pool, or a new one; null, and `why`, when none.
    redisContext* takeConnection(std::string& why);
    // Back to the pool, or closed when it failed or the pool is full.
    void giveBack(redisContext* connection);
    // The claim's outcome on one connection; false, and `why`, when the
    // connection failed and is closed.
    bool trySet(redisContext* connection, const NonceClaim& claim, Outcome& outcome, std::string& why);
    // The claim's outcome on a pooled connection or, when that fails, on
    // one new connection.
    Outcome setIfAbsent(const NonceClaim& claim, std::string& why);
    static redisContext* connect(const RedisAddress& address, std::string& why);
    void noteFailure(const std::string& why);
    void noteSuccess();
    static std::string key(const NonceClaim& claim);
    static bool replyIs(const redisReply* reply, int type, const std::string& text);

    const RedisAddress m_address;
    const long m_expirySeconds;
    // Guards the idle connections and the failure state; never held across
    // a command. Taken alone.
    qiv::Mutex m_mutex;
    std::vector<redisContext*> m_idle TM_GUARDED_BY(m_mutex);
    Clock::time_point m_nextConnect TM_GUARDED_BY(m_mutex);
    bool m_reportedUnavailable TM_GUARDED_BY(m_mutex) = false;
};

}  // namespace tolkmaps::service

#endif
