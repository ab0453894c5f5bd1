/*
 * Finds a request header by name regardless of case, comparing lengths first so strcasecmp runs
 * only on names of equal length.
 */
#include "ServiceExchange.h"

#include <strings.h>

namespace tolkmaps::service {

std::string ServiceRequest::header(const std::string& name) const {
    for (const auto& [field, value] : headers)
        if (field.size() == name.size() && strcasecmp(field.c_str(), name.c_str()) == 0) return value;
    return std::string();
}

}  // namespace tolkmaps::service
