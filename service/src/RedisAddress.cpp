#include "RedisAddress.h"

#include <algorithm>
#include <cctype>

namespace tolkmaps::service {

namespace {
const std::string kScheme = "redis://";

bool allDigits(const std::string& text) {
    // At most five digits keeps stoi from overflowing; "65536" passes here and is then refused by
    // the range check.
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

std::optional<RedisAddress> RedisAddress::parse(const std::string& url) {
    if (url.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    const std::string rest = url.substr(kScheme.size());
    const bool bracketed = !rest.empty() && rest[0] == '[';
    const size_t hostEnd = bracketed ? rest.find("]:") : rest.find(':');
    if (hostEnd == std::string::npos) return std::nullopt;
    RedisAddress address;
    address.host = bracketed ? rest.substr(1, hostEnd - 1) : rest.substr(0, hostEnd);
    const std::string port = rest.substr(hostEnd + (bracketed ? 2 : 1));
    const char* forbidden = bracketed ? "/@[]" : "/@[]:";
    if (address.host.empty() || address.host.find_first_of(forbidden) != std::string::npos || !allDigits(port))
        return std::nullopt;
    address.port = std::stoi(port);
    if (address.port < 1 || address.port > 65535) return std::nullopt;
    return address;
}

std::string RedisAddress::url() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return kScheme + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace tolkmaps::service
