#ifndef TOLKMAPS_MODEL_AUTHMANAGER_H
#define TOLKMAPS_MODEL_AUTHMANAGER_H

#include <atomic>
#include <condition_variable>
#include <string>
#include <vector>

#include "Mutex.h"

namespace picojson {
class value;
}

namespace qiv {

// Logs the application in to the map service with an OAuth 1.0 signed GET
// (HMAC-SHA1, consumer key and secret, no token) and keeps the login fresh:
// tile answers carry the server clock, and once the configured cycle has run
// out since the last login the next check starts a renewal on the renewal
// worker. No lock is held across the network, so the status that every frame
// reads is answered at once while a renewal waits on the service.
// Process-wide state.
class AuthManager {
public:
    // Start-up thread, before any worker exists. `uri` is the login URL
    // without query; `cycle` is in hours.
    static void setParams(const std::string& uri, const std::string& consumerKey,
                          const std::string& consumerSecret, double cycle,
                          const std::string& caPath, const std::string& proxy);
    // Logs in once (up to 4 attempts). 0 on success with the account's service
    // id, division and disk cache size in MiB; 3 on failure. Start-up thread.
    static int Auth(std::string* serviceId, int* division, int* cacheSize);
    // Any thread, never waits on the network: starts a renewal on the
    // renewal worker when `serverTime` (as HttpRequest::getTime gives it) is
    // at least the cycle past the last login and none is running. Answers
    // the status as the check found it (0 logged in, 3 the last login
    // failed); the renewal it starts shows in the checks after it.
    static int checkAuth(long serverTime);
    // 0 logged in, 3 not. Any thread, lock-free.
    static int getStatus();
    // Waits until no renewal is queued or running.
    static void waitForRenewal() TM_EXCLUDES(m_mutex);
    // Stops the renewal worker (waits for a running renewal). Runs by itself
    // at process exit, before the TLS libraries' own exit handlers.
    static void stopRenewal();

    // Logs in (up to 4 attempts) on the calling thread; on success the
    // account's values and the server time of the answer (0 when undated).
    static bool oauth(std::string* serviceId, int* division, int* cacheSize, long* serverTime);
    // Reads a login answer; true only for "status" {"code": "success",
    // "text": "OK"} with a complete "result". Other shapes and types: false.
    static bool parse(const std::vector<char>& body, std::string* serviceId, int* division,
                      int* cacheSize);
    // True when `object` holds `key` with a value other than null.
    static bool checkKV(const picojson::value& object, const std::string& key);

    // Guards the login parameters and the renewal state; never held across the network.
    // Innermost: taken alone, or inside the renewal worker lock (stopRenewal).
    static Mutex m_mutex;
    // Login parameters.
    static std::string m_uri TM_GUARDED_BY(m_mutex);
    static std::string m_consumer_key TM_GUARDED_BY(m_mutex);
    static std::string m_consumer_secret TM_GUARDED_BY(m_mutex);
    static double m_authCycle TM_GUARDED_BY(m_mutex);
    static std::string m_caPath TM_GUARDED_BY(m_mutex);
    static std::string m_proxy TM_GUARDED_BY(m_mutex);
    // Server time of the last login.
    static long m_lastTM TM_GUARDED_BY(m_mutex);
    static std::atomic<int> m_status;

private:
    // The login parameters, copied under the lock for one login.
    struct LoginParams {
        std::string uri;
        std::string consumerKey;
        std::string consumerSecret;
        std::string caPath;
        std::string proxy;
    };
    static std::string signedLoginUrl(const LoginParams& params);
    // The renewal worker's task: logs in and records the outcome.
    static void renew();
    static void recordLogin(bool success, long serverTime) TM_EXCLUDES(m_mutex);

    // A renewal is queued or running.
    static bool m_renewing TM_GUARDED_BY(m_mutex);
    static std::condition_variable m_renewed;
};

} // namespace qiv

#endif
