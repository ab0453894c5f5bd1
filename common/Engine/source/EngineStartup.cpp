/*
 * Runs the engine's start-up through Initializer, one call at a time under a process-wide lock. It
 * also answers map-area questions against the start-up Initializer last stored, building a new
 * data source for each question.
 */
#include "EngineStartup.h"

#include "DataSourceManager.h"
#include "Initializer.h"
#include "Mutex.h"

namespace qiv {

// The public result codes must equal Initializer's, because start returns its result unchanged; a
// change on either side fails the build.
static_assert(EngineStartup::kReady == Initializer::kReady &&
                  EngineStartup::kConfigurationFailed == Initializer::kConfigurationFailed &&
                  EngineStartup::kGlobalDataFailed == Initializer::kGlobalDataFailed &&
                  EngineStartup::kAuthenticationFailed == Initializer::kAuthenticationFailed,
              "start-up results are the start-up sequence's own");

namespace {
// Start-up runs one at a time. Outermost in the lock order, like the view
// layer's start-up lock (the two are never held together).
Mutex s_startMutex;
}  // namespace

int EngineStartup::start(const Options& options) {
    MutexLock lock(s_startMutex);
    // A non-empty configHost is written into Initializer's shared setting before initialize runs,
    // so later start-ups with an empty configHost keep it.
    if (!options.configHost.empty()) Initializer::m_setting.configHost = options.configHost;
    const std::string loginHost = options.loginHost.empty() ? Initializer::m_setting.configHost : options.loginHost;
    return Initializer::initialize(loginHost, options.consumerKey, options.consumerSecret, options.dataPath,
                                   options.cacheDir, options.userDesignPath, options.caFile, options.dpi,
                                   options.mode, options.proxy);
}

int EngineStartup::checkMapArea(const LatLng& point, double level) {
    // No lock is taken; the snapshot from current() serves the whole call, and a null snapshot
    // answers -1.
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    if (!startup) return -1;
    // The source is built from the snapshot's mode, setting and versions, and is freed when the
    // call returns.
    const std::unique_ptr<IDataSource> source =
        DataSourceManager::makeSource(startup->setting.mode, startup->setting, startup->cid, startup->div,
                                      startup->lVersion, startup->gVersion);
    return DataSourceManager::checkMapArea(*source, point, level);
}

}  // namespace qiv
