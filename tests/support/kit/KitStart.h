#ifndef TOLKMAPS_TESTS_KITSTART_H
#define TOLKMAPS_TESTS_KITSTART_H

#include <string>

class MapServiceFixture;

// Starts the kit in a test or benchmark process the way a map application
// does before it shows a map: configuration, login, data versions, caches,
// global data and designs, and the background map download. The start-up
// state is process-wide; start on the thread that then draws.
class KitStart {
public:
    // Where the kit's service is and how it draws.
    struct Options {
        // Configuration host as host[:port], also the login host; empty
        // keeps the kit's built-in one.
        std::string configHost;
        std::string consumerKey;
        std::string consumerSecret;
        std::string caFile;
        // Display density; the design tables' sizes are pixels at 326.
        int dpi = 326;
        // Installed files (indoor detail) and a design folder of the test's
        // own; empty: none.
        std::string dataPath;
        std::string userDesignPath;
    };

    // Options against `service`'s one account, at density `dpi`.
    static Options against(const MapServiceFixture& service, int dpi);
    // Options against the service the environment names, as for the
    // command-line tools (TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY,
    // TOLKMAPS_CONSUMER_SECRET, TOLKMAPS_CA_FILE); empty values when unset.
    static Options fromEnvironment(int dpi);

    // 0 when the kit is ready; else the start-up status (1 configuration,
    // division or version; 2 global data; 3 login). `cacheDir` is the disk
    // cache folder to use.
    static int start(const Options& options, const std::string& cacheDir);
};

#endif
