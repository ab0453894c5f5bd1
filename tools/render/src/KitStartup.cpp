/*
 * Starts the kit through qiv::Initializer's static settings and returns its status unchanged;
 * serviceId reads the id kept in that same static state.
 */
#include "KitStartup.h"

#include "Initializer.h"

namespace tolkmaps::render {

int KitStartup::start(const RenderOptions& options, const std::string& cacheDir) {
    // Overrides the static configuration host only when one was given, so the login domain below
    // falls back to whatever host the settings already hold.
    if (!options.configHost.empty()) qiv::Initializer::m_setting.configHost = options.configHost;
    const std::string domain =
        options.authDomain.empty() ? qiv::Initializer::m_setting.configHost : options.authDomain;
    return qiv::Initializer::initialize(domain, options.consumerKey, options.consumerSecret,
                                        options.dataPath, cacheDir, options.userDesignPath,
                                        options.caFile, options.density(), options.mode, options.proxy);
}

std::string KitStartup::serviceId() { return qiv::Initializer::m_cid; }

}  // namespace tolkmaps::render
