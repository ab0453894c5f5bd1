/*
 * Keeps the service login as process-wide static state. setParams stores the endpoint and
 * credentials, and Auth logs in on the calling thread. checkAuth compares a server time with the
 * last successful login; once the cycle in hours has passed, it queues renew on a single-thread
 * pool created at first use. Each login signs a URL with liboauth, sends it through HttpRequest
 * and accepts only a reply that parse fully validates; recordLogin then sets the status and, on
 * success, the login time. m_renewing lets only one renewal run at a time, and waitForRenewal
 * blocks until it ends.
 */
#include "AuthManager.h"

#include <oauth.h>
#include <picojson.h>

#include <cmath>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "HttpRequest.h"
#include "JsonParse.h"
#include "Log.h"
#include "ThreadPool.h"

namespace qiv {

std::string AuthManager::m_uri;
std::string AuthManager::m_consumer_key;
std::string AuthManager::m_consumer_secret;
double AuthManager::m_authCycle = 0.0;
std::string AuthManager::m_caPath;
std::string AuthManager::m_proxy;
long AuthManager::m_lastTM = 0;
// The status starts at the logged-out value until a login succeeds.
std::atomic<int> AuthManager::m_status(3);
Mutex AuthManager::m_mutex;
bool AuthManager::m_renewing = false;
std::condition_variable AuthManager::m_renewed;

namespace {

constexpr int kLoggedIn = 0;
constexpr int kLoggedOut = 3;

// The one thread that renews the login; made at the first renewal.
ThreadPool* g_renewalWorker = nullptr;
// Guards g_renewalWorker. Taken with no login lock held (checkAuth lets m_mutex go
// first); the pool's queue lock and, in stopRenewal, AuthManager::m_mutex nest inside.
Mutex g_renewalWorkerMutex;

// liboauth hands out malloc'd strings; copies one and frees it.
std::string takeString(char* text) {
    // A null from liboauth becomes an empty string, and an empty signed URL makes oauth fail.
    if (text == nullptr) return std::string();
    std::string copy(text);
    std::free(text);
    return copy;
}

bool isString(const picojson::value& object, const std::string& key) {
    return AuthManager::checkKV(object, key) && object.get(key).is<std::string>();
}

// A JSON number that fits an int after truncation.
bool readInt(const picojson::value& object, const std::string& key, int* out) {
    if (!AuthManager::checkKV(object, key) || !object.get(key).is<double>()) return false;
    double number = std::trunc(object.get(key).get<double>());
    // The range check is written negated so that NaN fails too. 2.9 reads as 2, -1.5 as -1, and
    // 3e9 is refused.
    if (!(number >= INT_MIN && number <= INT_MAX)) return false;
    *out = static_cast<int>(number);
    return true;
}

} // namespace

void AuthManager::setParams(const std::string& uri, const std::string& consumerKey,
                            const std::string& consumerSecret, double cycle,
                            const std::string& caPath, const std::string& proxy) {
    MutexLock lock(m_mutex);
    m_uri = uri;
    m_consumer_key = consumerKey;
    m_consumer_secret = consumerSecret;
    m_authCycle = cycle;
    m_caPath = caPath;
    m_proxy = proxy;
}

int AuthManager::Auth(std::string* serviceId, int* division, int* cacheSize) {
    long serverTime = 0;
    const bool success = oauth(serviceId, division, cacheSize, &serverTime);
    recordLogin(success, serverTime);
    return m_status;
}

int AuthManager::checkAuth(long serverTime) {
    // The status as this check found it: a renewal it starts may end before
    // the check returns, and its outcome is for the next check to report.
    int found = kLoggedOut;
    {
        MutexLock lock(m_mutex);
        found = m_status;
        // For example, with a 24-hour cycle and a login 90,000 s before serverTime, 25 hours have
        // passed, so a renewal starts. With no login yet, m_lastTM is 0, so the whole server time
        // counts as elapsed.
        const double elapsedHours =
            difftime(static_cast<time_t>(serverTime), static_cast<time_t>(m_lastTM)) / 60 / 60;
        // m_renewing stops a second check from queuing another renewal while one is pending.
        if (m_authCycle > elapsedHours || m_renewing) return found;
        m_renewing = true;
    }
    MutexLock lock(g_renewalWorkerMutex);
    if (g_renewalWorker == nullptr) {
        g_renewalWorker = new ThreadPool(1);
        // This is registered once, together with the pool, so stopRenewal runs at exit.
        std::atexit(stopRenewal);
    }
    g_renewalWorker->enqueue(renew);
    return found;
}

void AuthManager::renew() {
    std::string serviceId;
    int division = 0;
    int cacheSize = 0;
    long serverTime = 0;
    const bool success = oauth(&serviceId, &division, &cacheSize, &serverTime);
    recordLogin(success, serverTime);
    {
        MutexLock lock(m_mutex);
        // The flag is cleared only after recordLogin, so a thread woken in waitForRenewal already
        // sees the new status.
        m_renewing = false;
    }
    m_renewed.notify_all();
}

void AuthManager::recordLogin(bool success, long serverTime) {
    MutexLock lock(m_mutex);
    // A failed login leaves m_lastTM alone, so later checks keep finding the cycle passed and
    // queue another renewal.
    if (success) m_lastTM = serverTime;
    m_status = success ? kLoggedIn : kLoggedOut;
}

int AuthManager::getStatus() { return m_status; }

void AuthManager::waitForRenewal() {
    MutexLock lock(m_mutex);
    while (m_renewing) lock.wait(m_renewed);
}

void AuthManager::stopRenewal() {
    MutexLock lock(g_renewalWorkerMutex);
    delete g_renewalWorker;
    g_renewalWorker = nullptr;
    // A renewal dropped from the queue never ran; let the next check start one.
    MutexLock state(m_mutex);
    // Without this, waitForRenewal could wait forever on a renewal that will never finish.
    m_renewing = false;
    m_renewed.notify_all();
}

std::string AuthManager::signedLoginUrl(const LoginParams& params) {
    std::string url = params.uri + "?if_clientid=" + takeString(oauth_url_escape(params.consumerKey.c_str()));
    return takeString(oauth_sign_url2(url.c_str(), nullptr, OA_HMAC, nullptr, params.consumerKey.c_str(),
                                      params.consumerSecret.c_str(), nullptr, nullptr));
}

bool AuthManager::oauth(std::string* serviceId, int* division, int* cacheSize, long* serverTime) {
    LoginParams params;
    {
        MutexLock lock(m_mutex);
        // The parameters are copied under the lock. The network calls below then run without
        // holding it and see one consistent set even if setParams runs meanwhile.
        params = {m_uri, m_consumer_key, m_consumer_secret, m_caPath, m_proxy};
    }
    HttpRequest request;
    request.m_caPath = params.caPath;
    request.m_proxy = params.proxy;
    std::vector<char> body;
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        // Signed anew for every attempt: the service refuses a nonce it has
        // seen, so a repeated URL could never succeed once it had arrived.
        std::string url = signedLoginUrl(params);
        if (url.empty()) return false;
        *serverTime = 0;
        if (request.single(url, &body, serverTime) && parse(body, serviceId, division, cacheSize)) {
            return true;
        }
        // The body is emptied so the next attempt starts from nothing.
        body.clear();
    }
    K7D_LOG_WARNING("login refused after attempts:", HttpRequest::kAttempts);
    return false;
}

bool AuthManager::parse(const std::vector<char>& body, std::string* serviceId, int* division,
                        int* cacheSize) {
    picojson::value root;
    const std::string error = parseJson(root, std::string(body.begin(), body.end()));
    // Outputs are written only after every check passes, so a refused reply leaves the caller's
    // values untouched.
    if (!error.empty() || !root.is<picojson::object>()) return false;
    if (!checkKV(root, "status")) return false;
    const picojson::value& status = root.get("status");
    if (!isString(status, "code") || !isString(status, "text")) return false;
    if (status.get("code").get<std::string>() != "success" ||
        status.get("text").get<std::string>() != "OK") {
        return false;
    }
    if (!checkKV(root, "result")) return false;
    const picojson::value& result = root.get("result");
    if (!isString(result, "service_id")) return false;
    int parsedDivision = 0;
    int parsedCache = 0;
    if (!readInt(result, "division", &parsedDivision) || !readInt(result, "cache", &parsedCache)) {
        return false;
    }
    *serviceId = result.get("service_id").get<std::string>();
    *division = parsedDivision;
    *cacheSize = parsedCache;
    return true;
}

bool AuthManager::checkKV(const picojson::value& object, const std::string& key) {
    // An explicit JSON null counts as missing.
    return object.is<picojson::object>() && object.contains(key) && !object.get(key).is<picojson::null>();
}

} // namespace qiv
