#ifndef TOLKMAPS_COMMON_INITIALIZER_H
#define TOLKMAPS_COMMON_INITIALIZER_H

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataAttribution.h"
#include "DesignController.h"
#include "Settings.h"

class K7DataCtg;

namespace qiv {

class DataSourceManager;
class HttpRequest;
class ThreadPool;

// The start-up sequence, run before any map is shown and again whenever the
// application asks: configuration, login, data host of the division, data
// versions against the disk cache, cache sizing, global data, designs and
// the data's attribution, then the background map on a one-thread pool.
//
// A successful run publishes what it found as one immutable snapshot
// (`current`), and the background map as another (`background`) once it
// arrives; each is swapped atomically, and an engine takes the new ones at
// the start of its next frame. A snapshot lives while anyone holds it, so a
// run never frees data that a frame or a worker still reads.
//
// `initialize` runs on the caller's thread and never twice at once; the
// status and the snapshots may be read from any thread.
class Initializer {
public:
    // What one successful start-up found.
    struct Startup {
        Settings setting;
        std::string cid;
        int div = 0;
        std::string lVersion;
        std::string gVersion;
        // The global record tree (design sets, icons), read-only once published.
        std::shared_ptr<const K7DataCtg> global;
        // The design sets built from it.
        DesignController::SetsRef designs;
        // What the data's licences ask a map to show; empty when the
        // service gave no usable list.
        DataAttribution attribution;
    };

    static constexpr int kReady = 0;
    static constexpr int kConfigurationFailed = 1;
    static constexpr int kGlobalDataFailed = 2;
    static constexpr int kAuthenticationFailed = 3;

    // The attribution file of a service id: globalPath + id + this, asked
    // for at the data host's file path with the global version.
    static constexpr const char* kAttributionExt = ".attribution.json";

    // `certDomain` is the login host; the keys are the service credentials.
    // Answers the status (also left in m_status): 0 ready; 1 configuration,
    // division or version failure; 2 no global data; 3 login refused.
    static int initialize(const std::string& certDomain, const std::string& consumerKey,
                          const std::string& secretKey, const std::string& dataPath,
                          const std::string& cacheDir, const std::string& userDesignPath,
                          const std::string& caPath, int dpi, int mode, const std::string& proxy);
    // Reads a configuration document into m_setting, the data hosts and the
    // login hosts. False on a syntax error, a missing key or a value of the
    // wrong type.
    static bool parse(const std::vector<char>& body);
    // The snapshot of the last successful start-up; null before the first.
    static std::shared_ptr<const Startup> current();
    // The background map of the last start-up once it arrived; else null.
    static std::shared_ptr<const K7DataCtg> background();

    // Stops the background task: drops a queued download and waits for a
    // running one. Runs by itself at process exit, before the TLS libraries'
    // own exit handlers, so no download is left inside them.
    static void stopBackground();
    // The background task: fetches and publishes the background map, up to 4 attempts.
    static void _getBGData(const std::string& url, const std::string& caPath,
                           const std::string& proxy);

    static bool m_curlInit;
    static Settings m_setting;
    static std::map<int, std::string> m_serverList;
    static std::string m_auth;
    static std::string m_auth_v;
    static std::string m_cid;
    static int m_div;
    static std::string m_gVersion;
    static std::string m_lVersion;
    static ThreadPool* m_thPool;
    static std::atomic<int> m_status;

private:
    static int run(const std::string& certDomain, const std::string& consumerKey,
                   const std::string& secretKey);
    static bool loadConfiguration();
    static int authenticate(const std::string& certDomain, const std::string& consumerKey,
                            const std::string& secretKey, int* cacheMiB);
    // Turns a division of 1000 or more into the one of the login host; false
    // when the host is neither login host.
    static bool decodeDivision(const std::string& certDomain);
    static int checkVersions(DataSourceManager* manager);
    static void sizeCache(int cacheMiB);
    static int loadGlobal(DataSourceManager* manager, std::shared_ptr<K7DataCtg>* global);
    // The attribution list of the data; empty, with the reason logged, when
    // there is none or it is unusable: a map without it still starts.
    static DataAttribution loadAttribution();
    // The list's text from the service; nothing (logged) when it did not answer.
    static std::optional<std::string> fetchAttribution();
    static void publish(std::shared_ptr<const K7DataCtg> global, DataAttribution attribution);
    static void startBackground();

    // Read and swapped with std::atomic_load / std::atomic_store only.
    static std::shared_ptr<const Startup> s_startup;
    static std::shared_ptr<const K7DataCtg> s_background;
};

} // namespace qiv

#endif
