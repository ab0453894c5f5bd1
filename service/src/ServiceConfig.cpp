/*
 * Builds the configuration document the kit reads. forHost points the production login, the
 * verification login and every data host at one public host. toJson nests the hosts, paths,
 * extensions and login cycle under fixed keys and serializes the whole tree with picojson.
 */
#include "ServiceConfig.h"

#include <picojson.h>

namespace tolkmaps::service {

ServiceConfig ServiceConfig::forHost(const std::string& publicHost) {
    ServiceConfig config;
    config.authHost = publicHost;
    config.verificationAuthHost = publicHost;
    config.dataHosts[0] = publicHost;
    // Divisions 1 to 9 get no entry, so the map holds 31 hosts: division 0 and divisions 10
    // through 39.
    for (int division = 10; division <= 39; ++division) config.dataHosts[division] = publicHost;
    return config;
}

std::string ServiceConfig::toJson() const {
    using picojson::object;
    using picojson::value;
    object auth{{"veri", value(verificationAuthHost)}, {"prod", value(authHost)}};
    object data;
    // JSON object keys must be text, so each division number becomes its decimal string; for
    // example, 10 becomes "10".
    for (const auto& entry : dataHosts) data[std::to_string(entry.first)] = value(entry.second);
    object root{
        {"domain", value(object{{"auth", value(auth)}, {"data", value(data)}})},
        {"cgi", value(object{{"local", value(tilePath)},
                             {"file", value(filePath)},
                             {"quad_num", value(static_cast<double>(quadNum))}})},
        {"path", value(object{{"global", value(globalPath)}, {"local", value(localPath)}})},
        {"ext", value(object{{"global", value(globalExt)},
                             {"local", value(localExt)},
                             {"global-v", value(globalVersionExt)},
                             {"local-v", value(localVersionExt)},
                             {"g_data", value(globalDataExt)}})},
        {"auth", value(object{{"dir", value(authPath)}, {"cycle", value(authCycleHours)}})},
    };
    return value(root).serialize();
}

}  // namespace tolkmaps::service
