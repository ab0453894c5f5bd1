#include "RedisNonceStore.h"

#include "Log.h"

#include <hiredis/hiredis.h>

#include <cstring>

namespace tolkmaps::service {

namespace {
// How long a connection attempt or a command may take.
const timeval kRedisTimeout{0, 500 * 1000};
// After a failure, logins are refused without trying Redis for this long.
const std::chrono::seconds kPauseAfterFailure{1};
}  // namespace

RedisNonceStore::RedisNonceStore(const RedisAddress& address, long windowSeconds)
    : NonceStore(windowSeconds), m_address(address) {}

RedisNonceStore::~RedisNonceStore() {
    qiv::MutexLock lock(m_mutex);
    disconnect();
}

std::string RedisNonceStore::key(const std::string& consumerKey, const std::string& nonce) {
    // The key's length first, so that no two pairs give the same name.
    return "tolkmaps:nonce:" + std::to_string(consumerKey.size()) + ":" + consumerKey + ":" + nonce;
}

NonceStore::Outcome RedisNonceStore::record(const std::string& consumerKey, const std::string& nonce,
                                            time_t, time_t) {
    qiv::MutexLock lock(m_mutex);
    if (!m_context && Clock::now() < m_nextTry) return Outcome::Unavailable;
    std::string why;
    const Outcome outcome = setIfAbsent(key(consumerKey, nonce), why);
    if (outcome == Outcome::Unavailable) {
        reportUnavailable(why);
        m_nextTry = Clock::now() + kPauseAfterFailure;
    } else if (m_reportedUnavailable) {
        K7D_LOG_INFO("nonce store reachable again:", m_address.url());
        m_reportedUnavailable = false;
    }
    return outcome;
}

NonceStore::Outcome RedisNonceStore::setIfAbsent(const std::string& key, std::string& why) {
    const bool wasConnected = m_context != nullptr;
    if (!wasConnected && !connect(why)) return Outcome::Unavailable;
    Outcome outcome = trySet(key, why);
    // An old connection may have been closed by Redis meanwhile: one more
    // try on a new one.
    if (outcome == Outcome::Unavailable && wasConnected && connect(why)) outcome = trySet(key, why);
    return outcome;
}

NonceStore::Outcome RedisNonceStore::trySet(const std::string& key, std::string& why) {
    // Every copy's window ends at most 2 windows after `now` for a timestamp
    // it would still take.
    const long expiry = 2 * windowSeconds() + 1;
    auto* reply = static_cast<redisReply*>(
        redisCommand(m_context, "SET %b 1 NX EX %ld", key.data(), key.size(), expiry));
    if (!reply) {
        why = m_context->errstr;
        disconnect();
        return Outcome::Unavailable;
    }
    Outcome outcome = Outcome::Unavailable;
    if (reply->type == REDIS_REPLY_STATUS && strcmp(reply->str, "OK") == 0) {
        outcome = Outcome::New;
    } else if (reply->type == REDIS_REPLY_NIL) {
        outcome = Outcome::Replayed;
    } else {
        why = reply->type == REDIS_REPLY_ERROR ? reply->str : "unexpected reply to SET";
    }
    freeReplyObject(reply);
    return outcome;
}

bool RedisNonceStore::connect(std::string& why) {
    disconnect();
    m_context = redisConnectWithTimeout(m_address.host.c_str(), m_address.port, kRedisTimeout);
    if (m_context && !m_context->err && redisSetTimeout(m_context, kRedisTimeout) == REDIS_OK) return true;
    why = m_context ? m_context->errstr : "out of memory";
    disconnect();
    return false;
}

void RedisNonceStore::disconnect() {
    if (m_context) redisFree(m_context);
    m_context = nullptr;
}

void RedisNonceStore::reportUnavailable(const std::string& why) {
    if (m_reportedUnavailable) return;
    K7D_LOG_ERROR("nonce store unreachable, logins are refused until it answers:", m_address.url(), why);
    m_reportedUnavailable = true;
}

}  // namespace tolkmaps::service
