/*
 * Serves tile requests from a TLS test server with crafted answers. answerTiles refuses other
 * paths with 404, takes every quad key from the target, and wraps their tiles, together with the
 * tiles of the extra keys, in one ctg container. requestedKeys applies the same parsing to the
 * targets the server recorded.
 */
#include "HostileMapService.h"

#include <cstdint>

#include "TileBytes.h"

namespace {

const char kQuadParameter[] = "&quad=";

// A "ctg" record around `content`, in the short or the long length form.
std::string container(const std::string& content) {
    std::string out = "ctg";
    const auto length = static_cast<uint32_t>(content.size());
    // Short form: a single length byte for lengths up to 254, since 255 marks the long form.
    if (length < 255) return out + static_cast<char>(length) + content;
    out += '\xff';
    // Long form: the marker, then four bytes low byte first, e.g. 300 gives 0x2c 0x01 0x00 0x00.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xff);
    return out + content;
}

std::vector<std::string> quadKeys(const std::string& target) {
    std::vector<std::string> keys;
    // Searching again from at + 1 finds each later occurrence of the parameter.
    for (size_t at = target.find(kQuadParameter); at != std::string::npos;
         at = target.find(kQuadParameter, at + 1)) {
        const size_t start = at + sizeof(kQuadParameter) - 1;
        // With no '&' after the key, find gives npos and substr takes the rest of the target.
        keys.push_back(target.substr(start, target.find('&', start) - start));
    }
    return keys;
}

TlsTestServer::Answer answerTiles(const std::string& target) {
    TlsTestServer::Answer answer;
    // Compares the path plus '?', so both "/tile" alone and "/tiles?..." are refused.
    if (target.compare(0, std::string(HostileMapService::kTileCgi).size() + 1,
                       std::string(HostileMapService::kTileCgi) + "?") != 0) {
        answer.status = 404;
        return answer;
    }
    const std::vector<std::string>& extra = HostileMapService::extraKeys();
    // The first extra key goes before the requested tiles and the rest go after them, so the
    // requested tiles sit between unrequested ones.
    std::string tiles = tileBytes(extra.front());
    for (const std::string& key : quadKeys(target)) tiles += tileBytes(key);
    for (size_t i = 1; i < extra.size(); ++i) tiles += tileBytes(extra[i]);
    answer.body = container(tiles);
    return answer;
}

} // namespace

HostileMapService::HostileMapService(const std::string& directory)
    : m_server(directory, answerTiles) {}

const std::vector<std::string>& HostileMapService::extraKeys() {
    static const std::vector<std::string> keys = {
        "../../../../outside", "../../outside", "0123", "01/../../../x", "9",
        std::string("0\0/..", 5)};
    return keys;
}

std::string HostileMapService::host() const { return "localhost:" + std::to_string(m_server.port()); }

std::vector<std::string> HostileMapService::requestedKeys() const {
    std::vector<std::string> keys;
    for (const std::string& target : m_server.targets()) {
        for (const std::string& key : quadKeys(target)) keys.push_back(key);
    }
    return keys;
}
