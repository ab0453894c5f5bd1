/*
 * Reads the parameters of a tile request, checks each quad key and drops repeated keys while
 * keeping the order in which they first appeared.
 */
#include "TileRequest.h"

#include "RequestError.h"

#include <algorithm>

namespace tolkmaps::service {

TileRequest::TileRequest(const QueryParams::Params& params, int quadNum)
    : m_serviceId(QueryParams::single(params, "cid")),
      m_version(QueryParams::single(params, "data")) {
    for (const std::string& key : QueryParams::several(params, "quad", static_cast<size_t>(quadNum))) {
        // At most the first 40 characters of a bad key go into the message, so a very long key
        // stays out of the error text.
        if (!validQuadKey(key)) throw RequestError(400, "bad quad key '" + key.substr(0, 40) + "'");
        // Repeated keys are kept once, at their first position: quad=1, quad=2, quad=1 gives 1,
        // then 2.
        if (std::find(m_quadKeys.begin(), m_quadKeys.end(), key) == m_quadKeys.end())
            m_quadKeys.push_back(key);
    }
}

bool TileRequest::validQuadKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxQuadKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '3'; });
}

}  // namespace tolkmaps::service
