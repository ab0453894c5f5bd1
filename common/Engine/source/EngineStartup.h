#ifndef TOLKMAPS_ENGINE_ENGINESTARTUP_H
#define TOLKMAPS_ENGINE_ENGINESTARTUP_H

#include <string>

#include "CoordTypes.h"

namespace qiv {

/// Starts the kit for every map of the process, as an application does once
/// before it shows a map: configuration, login, data versions against the
/// disk cache, cache sizing, global data and design sets, then the download
/// of the background map. A VeltarEngine takes what start-up found at its
/// next frame (and again after every later start-up).
class EngineStartup {
public:
    /// Where the service is and how to reach it.
    struct Options {
        /// Configuration host as host[:port]; empty keeps the kit's built-in one.
        std::string configHost;
        /// Host of the login request; empty: the configuration host.
        std::string loginHost;
        ///@{
        /// The service account's credentials.
        std::string consumerKey;
        std::string consumerSecret;
        ///@}
        /// Certificate authority file the service's chain ends in; empty: the system's.
        std::string caFile;
        /// 1: tiles from the map service; 0: installed files under dataPath.
        int mode = 1;
        /// Folder of installed data files (mode 0).
        std::string dataPath;
        /// Folder of the disk cache of tiles and global data.
        std::string cacheDir;
        /// Folder of the application's own design tables; empty: none.
        std::string userDesignPath;
        /// Display density (dots per inch) the maps are drawn for.
        int dpi = 160;
        /// Proxy for every request ("host:port"); empty: none.
        std::string proxy;
    };

    ///@{
    /// Start-up results: ready; configuration, division or version failure;
    /// no global data; login refused.
    static constexpr int kReady = 0;
    static constexpr int kConfigurationFailed = 1;
    static constexpr int kGlobalDataFailed = 2;
    static constexpr int kAuthenticationFailed = 3;
    ///@}

    /// Runs start-up on the calling thread (never two at once; a second call
    /// waits) and answers its result, which VeltarEngine::CheckStatus then
    /// reports. Not on a render thread: it waits for the service.
    static int start(const Options& options);

    /// VeltarEngine::checkMapArea asked of the service the kit last started
    /// with, without a map: 1, 0, or -1 when unknown (also before a
    /// start-up succeeded). Waits for the service: any thread but a render
    /// thread.
    static int checkMapArea(const LatLng& point, double level);
};

}  // namespace qiv

#endif
