#ifndef TOLKMAPS_SERVICE_REDISNONCESTORE_H
#define TOLKMAPS_SERVICE_REDISNONCESTORE_H

#include "Mutex.h"
#include "NonceStore.h"
#include "RedisAddress.h"

#include <chrono>
#include <string>

struct redisContext;

namespace tolkmaps::service {

// The nonce store shared by several copies of the service: each pair is
// recorded in Redis with one atomic set-if-absent that expires once the
// pair's timestamp has surely left every copy's window. When Redis cannot be
// reached, record() answers Unavailable (and the login is refused) at once
// for a short pause before the next try, and the change is logged once.
class RedisNonceStore : public NonceStore {
public:
    // Connects on first use, not here.
    RedisNonceStore(const RedisAddress& address, long windowSeconds);
    ~RedisNonceStore() override;

    Outcome record(const std::string& consumerKey, const std::string& nonce, time_t timestamp,
                   time_t now) override;

private:
    using Clock = std::chrono::steady_clock;

    // The reply to one SET, on the open connection or, when it fails, on one
    // new connection; Unavailable, and `why`, when neither answers.
    Outcome setIfAbsent(const std::string& key, std::string& why) TM_REQUIRES(m_mutex);
    Outcome trySet(const std::string& key, std::string& why) TM_REQUIRES(m_mutex);
    bool connect(std::string& why) TM_REQUIRES(m_mutex);
    void disconnect() TM_REQUIRES(m_mutex);
    void reportUnavailable(const std::string& why) TM_REQUIRES(m_mutex);
    static std::string key(const std::string& consumerKey, const std::string& nonce);

    const RedisAddress m_address;
    // Guards the one connection and its retry state; held across a command. Taken alone.
    qiv::Mutex m_mutex;
    redisContext* m_context TM_GUARDED_BY(m_mutex) = nullptr;
    Clock::time_point m_nextTry TM_GUARDED_BY(m_mutex);
    bool m_reportedUnavailable TM_GUARDED_BY(m_mutex) = false;
};

}  // namespace tolkmaps::service

#endif
