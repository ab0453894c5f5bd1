#ifndef TOLKMAPS_TESTS_HOSTILEMAPSERVICE_H
#define TOLKMAPS_TESTS_HOSTILEMAPSERVICE_H

#include <string>
#include <vector>

#include "TlsTestServer.h"

// A tile service whose answers a hostile or broken service could send, over
// HTTPS on loopback: every tile request ("/tile?...&quad=K...") is answered
// with one container holding the tile of each requested key and, around them,
// tiles under `extraKeys()`: keys naming other directories, a valid key that
// was not asked for and keys that are no quad keys. Every tile decodes.
class HostileMapService {
public:
    static constexpr const char* kTileCgi = "/tile";

    // The certificate goes to `directory`.
    explicit HostileMapService(const std::string& directory);

    // The keys the answers add to what was requested.
    static const std::vector<std::string>& extraKeys();

    // "localhost:port", for the settings' data host.
    std::string host() const;
    const std::string& caFile() const { return m_server.caFile(); }
    // The quad keys of every tile request so far, in arrival order.
    std::vector<std::string> requestedKeys() const;

private:
    TlsTestServer m_server;
};

#endif
