#include "KitStart.h"

#include <cstdlib>

#include "Initializer.h"
#include "MapServiceFixture.h"

namespace {

// Tiles from the map service, not from installed files.
constexpr int kServiceMode = 1;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

KitStart::Options KitStart::against(const MapServiceFixture& service, int dpi) {
    Options options;
    options.configHost = service.host();
    options.consumerKey = service.account().consumerKey;
    options.consumerSecret = service.account().consumerSecret;
    options.caFile = service.caFile();
    options.dpi = dpi;
    return options;
}

KitStart::Options KitStart::fromEnvironment(int dpi) {
    Options options;
    options.configHost = environment("TOLKMAPS_CONFIG_HOST");
    options.consumerKey = environment("TOLKMAPS_CONSUMER_KEY");
    options.consumerSecret = environment("TOLKMAPS_CONSUMER_SECRET");
    options.caFile = environment("TOLKMAPS_CA_FILE");
    options.dpi = dpi;
    return options;
}

int KitStart::start(const Options& options, const std::string& cacheDir) {
    if (!options.configHost.empty()) qiv::Initializer::m_setting.configHost = options.configHost;
    return qiv::Initializer::initialize(qiv::Initializer::m_setting.configHost, options.consumerKey,
                                        options.consumerSecret, options.dataPath, cacheDir,
                                        options.userDesignPath, options.caFile, options.dpi, kServiceMode,
                                        "");
}
