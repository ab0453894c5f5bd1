/*
 * Builds start-up options either from a service fixture's host, account and CA file or from
 * environment variables, then starts the engine with a given disk cache folder.
 */
#include "KitStart.h"

#include <cstdlib>

#include "MapServiceFixture.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable yields an empty string rather than an error.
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

int KitStart::start(Options options, const std::string& cacheDir) {
    // Options arrives by value, so setting the cache folder here leaves the caller's copy
    // unchanged.
    options.cacheDir = cacheDir;
    return qiv::EngineStartup::start(options);
}
