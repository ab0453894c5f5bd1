/*
 * Runs the start-up sequence through class-wide statics: initialize stores the caller's paths,
 * then run fetches and parses the configuration, logs in, picks the data host of the decoded
 * division, checks data versions, sizes the disk cache, loads global data and designs, publishes a
 * Startup snapshot and queues the background download. Each step reads statics filled by earlier
 * ones (authDir and authCycle for login, m_auth and m_auth_v for the division, m_gVersion for
 * URLs), so the order is required. Other threads see results only through s_startup and
 * s_background, swapped atomically.
 */
#include "Initializer.h"

#include <curl/curl.h>
#include <picojson.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "AuthManager.h"
#include "CacheController.h"
#include "DataSourceManager.h"
#include "DesignController.h"
#include "FileManager.h"
#include "HttpRequest.h"
#include "JsonParse.h"
#include "K7DataCtg.h"
#include "Log.h"
#include "ThreadPool.h"

namespace qiv {

bool Initializer::m_curlInit = false;
Settings Initializer::m_setting;
std::map<int, std::string> Initializer::m_serverList;
std::string Initializer::m_auth;
std::string Initializer::m_auth_v;
std::string Initializer::m_cid;
int Initializer::m_div = 0;
std::string Initializer::m_gVersion;
std::string Initializer::m_lVersion;
std::shared_ptr<const Initializer::Startup> Initializer::s_startup;
std::shared_ptr<const K7DataCtg> Initializer::s_background;
ThreadPool* Initializer::m_thPool = nullptr;
std::atomic<int> Initializer::m_status(0);

namespace {

// sizeCache multiplies the login's cache figure in MiB by this to get bytes.
const uint64_t kBytesPerMiB = 1048576;

// The value at `path` below `root`, or null when a step is missing or not an object.
const picojson::value* find(const picojson::value& root, std::initializer_list<const char*> path) {
    // Walks one object member per step; an empty path answers root itself.
    const picojson::value* at = &root;
    for (const char* step : path) {
        if (!at->is<picojson::object>()) return nullptr;
        const picojson::object& object = at->get<picojson::object>();
        auto found = object.find(step);
        if (found == object.end()) return nullptr;
        at = &found->second;
    }
    return at;
}

bool readString(const picojson::value& root, std::initializer_list<const char*> path, std::string* out) {
    const picojson::value* value = find(root, path);
    if (value == nullptr || !value->is<std::string>()) return false;
    *out = value->get<std::string>();
    return true;
}

bool readNumber(const picojson::value& root, std::initializer_list<const char*> path, double* out) {
    const picojson::value* value = find(root, path);
    if (value == nullptr || !value->is<double>()) return false;
    *out = value->get<double>();
    return true;
}

// Divisions of "domain" / "data": members named by decimal digits only (an
// empty name is division 0); of two names with one value the later wins.
bool readServerList(const picojson::value& root, std::map<int, std::string>* servers) {
    const picojson::value* data = find(root, {"domain", "data"});
    if (data == nullptr || !data->is<picojson::object>()) return false;
    for (const auto& member : data->get<picojson::object>()) {
        const std::string& name = member.first;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!member.second.is<std::string>()) continue;
        // Leading zeros are stripped before counting digits: "007" reads as 7, and "000" or ""
        // become an empty string, division 0; min turns the npos of an all-zero name into the end
        // of the name.
        const std::string digits = name.substr(std::min(name.find_first_not_of('0'), name.size()));
        // Nine digits at most keeps stoi inside int, since 999,999,999 is below INT_MAX while ten
        // digits could exceed it and make stoi throw.
        if (digits.size() > 9) {
            K7D_LOG_WARNING("division out of range ignored:", name);
            continue;
        }
        (*servers)[digits.empty() ? 0 : std::stoi(digits)] = member.second.get<std::string>();
    }
    return true;
}

int truncateToInt(double number) {
    const double whole = std::trunc(number);
    // Clamps after truncating toward zero: 3.9 gives 3, -3.9 gives -3, 1e12 gives INT_MAX.
    if (whole <= INT_MIN) return INT_MIN;
    if (whole >= INT_MAX) return INT_MAX;
    return static_cast<int>(whole);
}

} // namespace

int Initializer::initialize(const std::string& certDomain, const std::string& consumerKey,
                            const std::string& secretKey, const std::string& dataPath,
                            const std::string& cacheDir, const std::string& userDesignPath,
                            const std::string& caPath, int dpi, int mode, const std::string& proxy) {
    // libcurl's global state is set up once: tearing it down again while the
    // background or tile workers of an earlier run transfer is not safe.
    if (!m_curlInit) m_curlInit = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    m_setting.dataPath = dataPath;
    m_setting.cacheDir = cacheDir;
    m_setting.userDesignPath = userDesignPath;
    m_setting.caPath = caPath;
    m_setting.dpi = dpi;
    m_setting.mode = mode;
    m_setting.proxy = proxy;
    // m_status takes run's code whatever it is, so a failed run replaces an earlier ready status
    // while the last published snapshot stays in place.
    m_status = run(certDomain, consumerKey, secretKey);
    return m_status;
}

int Initializer::run(const std::string& certDomain, const std::string& consumerKey,
                     const std::string& secretKey) {
    // The configuration must come first: it supplies the authDir and authCycle the login uses and
    // the two login hosts decodeDivision compares with.
    if (!loadConfiguration()) return kConfigurationFailed;
    int cacheMiB = 0;
    const int login = authenticate(certDomain, consumerKey, secretKey, &cacheMiB);
    // A refused login returns AuthManager's own nonzero code unchanged.
    if (login != 0) return login;
    if (!decodeDivision(certDomain)) return kConfigurationFailed;
    // The data host comes from the configuration's server list; a division the list lacks stops
    // the start-up before any data is read.
    auto host = m_serverList.find(m_div);
    if (host == m_serverList.end()) {
        K7D_LOG_ERROR("no data host for division", m_div);
        return kConfigurationFailed;
    }
    m_setting.dataHost = host->second;
    CacheController::configure(m_setting, m_cid);

    // The manager first gets empty versions so it can ask the service for them, then is set up
    // again with the versions checkVersions stored before the global data is read.
    DataSourceManager manager(0);
    manager.setInitParams(m_setting.mode, m_setting, m_cid, m_div, "", "");
    const int versions = checkVersions(&manager);
    if (versions != kReady) return versions;
    manager.setInitParams(m_setting.mode, m_setting, m_cid, m_div, m_lVersion, m_gVersion);
    // Cache sizing follows the version check, which may already have cleared cached data of a kind
    // whose version was missing.
    sizeCache(cacheMiB);
    std::shared_ptr<K7DataCtg> global;
    const int loaded = loadGlobal(&manager, &global);
    if (loaded != kReady) return loaded;
    DesignController::createDesign(global.get(), m_setting.userDesignPath);
    // Publishing after createDesign lets the snapshot pick up the design sets built from this
    // run's global data.
    publish(std::move(global), loadAttribution());
    startBackground();
    return kReady;
}

void Initializer::publish(std::shared_ptr<const K7DataCtg> global, DataAttribution attribution) {
    auto startup = std::make_shared<Startup>();
    startup->setting = m_setting;
    startup->cid = m_cid;
    startup->div = m_div;
    startup->lVersion = m_lVersion;
    startup->gVersion = m_gVersion;
    startup->global = std::move(global);
    startup->designs = DesignController::current();
    startup->attribution = std::move(attribution);
    // Readers of current() see either the previous snapshot or this complete one, never a
    // half-filled one; the previous one lives on while anyone holds it.
    std::atomic_store(&s_startup, std::shared_ptr<const Startup>(std::move(startup)));
}

std::shared_ptr<const Initializer::Startup> Initializer::current() { return std::atomic_load(&s_startup); }

std::shared_ptr<const K7DataCtg> Initializer::background() { return std::atomic_load(&s_background); }

bool Initializer::loadConfiguration() {
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    const std::string url = "https://" + m_setting.configHost + m_setting.configPath;
    // A failed request and an unusable document each use up one of the HttpRequest::kAttempts
    // tries.
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        std::vector<char> body;
        if (request.single(url, &body, nullptr) && parse(body)) return true;
    }
    K7D_LOG_ERROR("no usable configuration from", url);
    return false;
}

bool Initializer::parse(const std::vector<char>& body) {
    picojson::value root;
    const std::string error = parseJson(root, std::string(body.begin(), body.end()));
    if (!error.empty() || !root.is<picojson::object>()) {
        K7D_LOG_WARNING("configuration is no JSON object:", error);
        return false;
    }
    // Everything is read into locals and committed only when every key is present, so a failed
    // parse leaves m_setting, the login hosts and the server list as they were; starting from
    // m_setting keeps the fields the caller set.
    Settings setting = m_setting;
    std::string auth;
    std::string authVerification;
    std::map<int, std::string> servers;
    double quadNum = 0;
    const bool complete =
        readString(root, {"domain", "auth", "veri"}, &authVerification) &&
        readString(root, {"domain", "auth", "prod"}, &auth) && readServerList(root, &servers) &&
        readString(root, {"cgi", "local"}, &setting.tileCgi) &&
        readString(root, {"cgi", "file"}, &setting.fileCgi) &&
        readNumber(root, {"cgi", "quad_num"}, &quadNum) &&
        readString(root, {"path", "global"}, &setting.globalPath) &&
        readString(root, {"path", "local"}, &setting.localPath) &&
        readString(root, {"ext", "global"}, &setting.globalExt) &&
        readString(root, {"ext", "local"}, &setting.localExt) &&
        readString(root, {"ext", "global-v"}, &setting.globalVersionExt) &&
        readString(root, {"ext", "local-v"}, &setting.localVersionExt) &&
        readString(root, {"ext", "g_data"}, &setting.globalDataExt) &&
        readString(root, {"auth", "dir"}, &setting.authDir) &&
        readNumber(root, {"auth", "cycle"}, &setting.authCycle);
    if (!complete) {
        K7D_LOG_WARNING("configuration lacks a key or has one of the wrong type");
        return false;
    }
    // quad_num arrives as a JSON number, a double, and is truncated and clamped into int.
    setting.quadNum = truncateToInt(quadNum);
    m_setting = setting;
    m_auth = auth;
    m_auth_v = authVerification;
    // Merges into the list: divisions from an earlier configuration stay unless this one names
    // them again.
    for (const auto& server : servers) m_serverList[server.first] = server.second;
    return true;
}

int Initializer::authenticate(const std::string& certDomain, const std::string& consumerKey,
                              const std::string& secretKey, int* cacheMiB) {
    AuthManager::setParams("https://" + certDomain + m_setting.authDir, consumerKey, secretKey,
                           m_setting.authCycle, m_setting.caPath, m_setting.proxy);
    std::string serviceId;
    int division = 0;
    const int result = AuthManager::Auth(&serviceId, &division, cacheMiB);
    if (result != 0) return result;
    m_cid = serviceId;
    m_div = division;
    return kReady;
}

bool Initializer::decodeDivision(const std::string& certDomain) {
    // Divisions below 1000 are used as they are. A larger one holds two: for 1234 the verification
    // host yields 12 (m_div / 100) and the production host 34 (m_div % 100).
    if (m_div < 1000) return true;
    if (certDomain == m_auth_v) {
        m_div /= 100;
    } else if (certDomain == m_auth) {
        m_div %= 100;
    } else {
        K7D_LOG_ERROR("login host is neither login host of the configuration:", certDomain);
        return false;
    }
    return true;
}

int Initializer::checkVersions(DataSourceManager* manager) {
    // A missing version clears the matching cached data before the start-up fails.
    if (manager->checkVersion(Settings::kGlobalKind, &m_gVersion) != 0) {
        CacheController::clearLocalGlobal();
        K7D_LOG_ERROR("no global data version from the service");
        return kConfigurationFailed;
    }
    if (manager->checkVersion(Settings::kLocalKind, &m_lVersion) != 0) {
        CacheController::clearLocalDraw();
        K7D_LOG_ERROR("no tile data version from the service");
        return kConfigurationFailed;
    }
    return kReady;
}

void Initializer::sizeCache(int cacheMiB) {
    CacheController::createDirs();
    // Example: 50 MiB enables a cache of 52,428,800 bytes; 0 or less disables it and empties both
    // cache areas.
    if (cacheMiB >= 1) {
        CacheController::setEnabled(true);
        CacheController::setSize(static_cast<uint64_t>(cacheMiB) * kBytesPerMiB);
        return;
    }
    CacheController::clearLocalGlobal();
    CacheController::clearLocalDraw();
    CacheController::setEnabled(false);
    CacheController::setSize(0);
}

int Initializer::loadGlobal(DataSourceManager* manager, std::shared_ptr<K7DataCtg>* global) {
    auto loaded = std::make_shared<K7DataCtg>();
    // global is set only on success; on failure it stays null and run returns before publishing
    // anything.
    if (manager->getGlobalData(loaded.get()) == 0) {
        *global = std::move(loaded);
        return kReady;
    }
    K7D_LOG_ERROR("no global data in the disk cache or from the source");
    return kGlobalDataFailed;
}

DataAttribution Initializer::loadAttribution() {
    const std::optional<std::string> text = fetchAttribution();
    if (!text) return DataAttribution();
    DataAttribution attribution = DataAttribution::fromJson(*text);
    // An empty list is kept rather than treated as failure, so start-up continues.
    if (attribution.sources().empty()) K7D_LOG_WARNING("the attribution list names no source; maps show none");
    return attribution;
}

std::optional<std::string> Initializer::fetchAttribution() {
    HttpRequest request;
    request.m_caPath = m_setting.caPath;
    request.m_proxy = m_setting.proxy;
    // The file is named globalPath + service id + kAttributionExt and asked for with the global
    // version as its date.
    const std::string url = "https://" + m_setting.dataHost + m_setting.fileCgi + "?file=" + m_setting.globalPath +
                            m_cid + kAttributionExt + "&date=" + m_gVersion;
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        std::vector<char> body;
        if (request.single(url, &body, nullptr)) return std::string(body.begin(), body.end());
    }
    K7D_LOG_WARNING("no attribution list from", url, "- maps show none");
    return std::nullopt;
}

void Initializer::startBackground() {
    // The one-thread pool and its exit handler are made once; later runs reuse the pool until
    // stopBackground deletes it.
    if (m_thPool == nullptr) {
        m_thPool = new ThreadPool(1);
        std::atexit(stopBackground);
    }
    // The previous run's map is dropped first, so background() answers null until this run's
    // download is published.
    std::atomic_store(&s_background, std::shared_ptr<const K7DataCtg>());
    const std::string url = "https://" + m_setting.dataHost + m_setting.fileCgi + "?file=" +
                            m_setting.globalPath + "background.map.gz" + "&date=" + m_gVersion;
    const std::string caPath = m_setting.caPath;
    const std::string proxy = m_setting.proxy;
    // The task gets its own copies of the URL and connection settings, so it never reads m_setting
    // while a later run changes it.
    m_thPool->enqueue([url, caPath, proxy] { _getBGData(url, caPath, proxy); });
}

void Initializer::stopBackground() {
    // Deleting the pool joins a running task and drops a queued one; the null pointer lets a later
    // startBackground build a new pool.
    delete m_thPool;
    m_thPool = nullptr;
}

void Initializer::_getBGData(const std::string& url, const std::string& caPath,
                             const std::string& proxy) {
    HttpRequest request;
    request.m_caPath = caPath;
    request.m_proxy = proxy;
    for (int attempt = 0; attempt < HttpRequest::kAttempts; ++attempt) {
        std::vector<char> body;
        // Only a failed request is retried; an empty, undecompressable or undecodable body ends
        // the task without publishing.
        if (!request.single(url, &body, nullptr)) continue;
        std::vector<char> plain;
        if (body.empty() || FileManager::gzipUncompress(body.data(), static_cast<int>(body.size()), &plain) != 0)
            return;
        auto background = std::make_shared<K7DataCtg>();
        if (!background->setBinaryBounded(plain.data(), plain.size())) {
            K7D_LOG_WARNING("background map does not decode, bytes:", plain.size());
            return;
        }
        // Published as a new immutable map; holders of the previous one keep it alive.
        std::atomic_store(&s_background, std::shared_ptr<const K7DataCtg>(std::move(background)));
        return;
    }
}

} // namespace qiv
