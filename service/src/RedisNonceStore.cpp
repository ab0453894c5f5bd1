/*
 * Records each nonce claim in Redis with SET NX EX under a key built from the consumer key and
 * nonce, with the claim's token as the value; release deletes the key only while it still holds
 * that token. Connections come from a mutex-guarded pool and go back after use, and commands run
 * outside the lock. A failed pooled connection is closed and the claim is tried once on a new one.
 * A failure to connect pauses new attempts for kPauseAfterFailure, and each switch between
 * unreachable and reachable is logged once.
 */
#include "RedisNonceStore.h"

#include "Log.h"

#include <hiredis/hiredis.h>

namespace tolkmaps::service {

namespace {
// How long a connection attempt may take.
const timeval kConnectTimeout{0, 500 * 1000};
// After a failure to connect, logins are refused without trying Redis for this long.
const std::chrono::seconds kPauseAfterFailure{1};
// Idle connections kept for later logins.
const size_t kPooledConnections = 16;
// Deletes the key only while it holds the claim's token.
const char* const kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

timeval toTimeval(std::chrono::milliseconds duration) {
    // 1500 ms gives {1, 500000}: whole seconds, then the rest in microseconds.
    return {static_cast<time_t>(duration.count() / 1000), static_cast<suseconds_t>(duration.count() % 1000 * 1000)};
}
}  // namespace

RedisNonceStore::RedisNonceStore(const RedisAddress& address, long windowSeconds, long clockSkewSeconds)
    : NonceStore(windowSeconds), m_address(address), m_expirySeconds(2 * windowSeconds + clockSkewSeconds) {}

RedisNonceStore::~RedisNonceStore() {
    qiv::MutexLock lock(m_mutex);
    for (redisContext* connection : m_idle) redisFree(connection);
}

std::string RedisNonceStore::key(const NonceClaim& claim) {
    // The key's length first, so that no two pairs give the same name.
    return "tolkmaps:nonce:" + std::to_string(claim.consumerKey.size()) + ":" + claim.consumerKey + ":" +
           claim.nonce;
}

bool RedisNonceStore::replyIs(const redisReply* reply, int type, const std::string& text) {
    return reply->type == type && std::string(reply->str, reply->len) == text;
}

// `now` is not used: Redis expires the key after m_expirySeconds instead.
NonceStore::Outcome RedisNonceStore::record(const NonceClaim& claim, time_t) {
    std::string why;
    const Outcome outcome = setIfAbsent(claim, why);
    if (outcome == Outcome::Unavailable) {
        noteFailure(why);
    } else {
        noteSuccess();
    }
    return outcome;
}

NonceStore::Outcome RedisNonceStore::setIfAbsent(const NonceClaim& claim, std::string& why) {
    Outcome outcome = Outcome::Unavailable;
    redisContext* connection = takeConnection(why);
    if (!connection) return outcome;
    if (trySet(connection, claim, outcome, why)) {
        giveBack(connection);
        return outcome;
    }
    // A pooled connection may have been closed by Redis meanwhile, or its
    // reply lost: one more try on a new one, with the same token.
    connection = connect(m_address, why);
    // This retry calls connect directly, bypassing both the pool and the pause.
    if (connection && trySet(connection, claim, outcome, why)) giveBack(connection);
    return outcome;
}

bool RedisNonceStore::trySet(redisContext* connection, const NonceClaim& claim, Outcome& outcome, std::string& why) {
    const std::string name = key(claim);
    auto* reply = static_cast<redisReply*>(redisCommand(connection, "SET %b %b NX EX %ld", name.data(), name.size(),
                                                        claim.token.data(), claim.token.size(), m_expirySeconds));
    // A nil reply means the key exists. A GET of its value then tells this claim's own earlier
    // write from a replay. If the GET gets no reply, the code below treats the connection as
    // failed.
    if (reply && reply->type == REDIS_REPLY_NIL) {
        // Taken: by this claim itself when an earlier reply was lost.
        freeReplyObject(reply);
        reply = static_cast<redisReply*>(redisCommand(connection, "GET %b", name.data(), name.size()));
        if (reply) outcome = replyIs(reply, REDIS_REPLY_STRING, claim.token) ? Outcome::New : Outcome::Replayed;
    } else if (reply) {
        // Any other reply, such as an error when Redis is full, makes the claim Unavailable but
        // keeps the connection, which still works.
        outcome = replyIs(reply, REDIS_REPLY_STATUS, "OK") ? Outcome::New : Outcome::Unavailable;
        if (outcome == Outcome::Unavailable)
            why = reply->type == REDIS_REPLY_ERROR ? std::string(reply->str, reply->len) : "unexpected reply to SET";
    }
    // No reply means the connection is broken. It is freed here, and the caller must not use it
    // again.
    if (!reply) {
        why = connection->errstr;
        redisFree(connection);
        outcome = Outcome::Unavailable;
        return false;
    }
    freeReplyObject(reply);
    return true;
}

void RedisNonceStore::release(const NonceClaim& claim) {
    std::string why;
    redisContext* connection = takeConnection(why);
    if (!connection) return;
    const std::string name = key(claim);
    // The script compares and deletes in one step on the server, so a key holding another claim's
    // token is left alone.
    auto* reply = static_cast<redisReply*>(redisCommand(connection, "EVAL %s 1 %b %b", kReleaseScript, name.data(),
                                                        name.size(), claim.token.data(), claim.token.size()));
    // A failed release is dropped silently; the key still expires on its own.
    if (!reply) {
        redisFree(connection);
        return;
    }
    freeReplyObject(reply);
    giveBack(connection);
}

redisContext* RedisNonceStore::takeConnection(std::string& why) {
    {
        qiv::MutexLock lock(m_mutex);
        if (!m_idle.empty()) {
            redisContext* connection = m_idle.back();
            m_idle.pop_back();
            return connection;
        }
        // The pause holds back only new connections; idle ones are still handed out.
        if (Clock::now() < m_nextConnect) {
            why = "waiting before the next connection attempt";
            return nullptr;
        }
    }
    // Connecting happens outside the lock, so a slow connect holds up no other login.
    redisContext* connection = connect(m_address, why);
    if (!connection) {
        qiv::MutexLock lock(m_mutex);
        m_nextConnect = Clock::now() + kPauseAfterFailure;
    }
    return connection;
}

void RedisNonceStore::giveBack(redisContext* connection) {
    qiv::MutexLock lock(m_mutex);
    // At most kPooledConnections idle connections are kept; the rest are closed.
    if (m_idle.size() < kPooledConnections) {
        m_idle.push_back(connection);
    } else {
        redisFree(connection);
    }
}

redisContext* RedisNonceStore::connect(const RedisAddress& address, std::string& why) {
    redisContext* connection = redisConnectWithTimeout(address.host.c_str(), address.port, kConnectTimeout);
    if (connection && !connection->err && redisSetTimeout(connection, toTimeval(kCommandTimeout)) == REDIS_OK)
        return connection;
    // A null context from hiredis means it could not allocate one.
    why = connection ? connection->errstr : "out of memory";
    if (connection) redisFree(connection);
    return nullptr;
}

void RedisNonceStore::noteFailure(const std::string& why) {
    qiv::MutexLock lock(m_mutex);
    // The flag makes each change get logged once, not once for every refused login.
    if (m_reportedUnavailable) return;
    K7D_LOG_ERROR("nonce store unreachable or full, logins are refused until it answers:", m_address.url(), why);
    m_reportedUnavailable = true;
}

void RedisNonceStore::noteSuccess() {
    qiv::MutexLock lock(m_mutex);
    if (!m_reportedUnavailable) return;
    K7D_LOG_INFO("nonce store reachable again:", m_address.url());
    m_reportedUnavailable = false;
}

}  // namespace tolkmaps::service
