#ifndef TOLKMAPS_TESTS_KITSTART_H
#define TOLKMAPS_TESTS_KITSTART_H

#include <string>

#include "EngineStartup.h"

class MapServiceFixture;

// Starts the kit in a test or benchmark process the way a map application
// does before it shows a map: configuration, login, data versions, caches,
// global data and designs, and the background map download. The start-up
// state is process-wide; start on the thread that then draws.
class KitStart {
public:
    // Where the kit's service is and how it draws; the cache folder is
    // start's own argument.
    using Options = qiv::EngineStartup::Options;

    // Options against `service`'s one account, at density `dpi`.
    static Options against(const MapServiceFixture& service, int dpi);
    // Options against the service the environment names, as for the
    // command-line tools (TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY,
    // TOLKMAPS_CONSUMER_SECRET, TOLKMAPS_CA_FILE); empty values when unset.
    static Options fromEnvironment(int dpi);

    // The kit's start-up with `cacheDir` as its disk cache: 0 when the kit
    // is ready, else the start-up status (EngineStartup's results).
    static int start(Options options, const std::string& cacheDir);
};

#endif
