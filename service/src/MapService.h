#ifndef TOLKMAPS_SERVICE_MAPSERVICE_H
#define TOLKMAPS_SERVICE_MAPSERVICE_H

#include "AccessLog.h"
#include "AccountStore.h"
#include "CertificateAuthority.h"
#include "ConnectionLimits.h"
#include "NonceChecks.h"
#include "NonceStore.h"
#include "OAuthVerifier.h"
#include "RedisAddress.h"
#include "ServiceConfig.h"
#include "ServiceExchange.h"
#include "TileCache.h"
#include "TileStore.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tolkmaps::service {

class HttpsServer;

// The HTTPS map service: configuration, certificate bundle, login, version
// files, global data, background map, the data's attribution and tiles, read
// from one tile store. Files asked for with their data version are the same
// for as long as that version is served, and say so to caches.
// Every answer carries a Date header and is gzip-encoded when the client
// accepts it (the global data and background map are gzip streams of their
// own). A tile that cannot be read spoils only itself: its answer carries
// the other tiles and a damaged-tile stand-in for it (TileContainer).
// Refused requests get a 4xx answer; every answer gets one access-log
// line. Nothing a client sends stops the service. A login's nonce is
// checked off the serving threads (NonceChecks), so that a slow nonce store
// holds up only logins; a login whose check does not end within the login
// wait, or whose nonce store cannot be reached or is full, is refused with
// 503 and Retry-After, never let through unchecked; everything else is
// served meanwhile.
class MapService {
public:
    struct Settings {
        ServiceConfig config;
        int threads = 2;
        ConnectionLimits limits;
        long nonceWindowSeconds = 300;
        // Where the nonces of accepted logins are kept; none: in this process,
        // in at most nonceBudgetBytes.
        std::optional<RedisAddress> nonceStore;
        size_t nonceBudgetBytes = 64u << 20;
        // How long a login waits for its nonce check, the checks run at once,
        // and the most that wait.
        std::chrono::milliseconds loginWait{1500};
        int nonceCheckThreads = 8;
        size_t maxWaitingLogins = 1024;
        int gzipLevel = 6;
        size_t tileCacheBytes = 256u << 20;
    };

    // The store, accounts and certificates must outlive the service. Throws
    // std::runtime_error when the TLS setup fails.
    MapService(const TileStore& store, const AccountStore& accounts,
               const CertificateAuthority& certificates, const Settings& settings, FILE* logStream);
    ~MapService();
    MapService(const MapService&) = delete;
    MapService& operator=(const MapService&) = delete;

    // Binds the listening socket; port 0 picks a free one. Answers the bound
    // port, or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves on the bound socket until stop().
    void run();
    // Makes run() return; any thread may call it.
    void stop();

private:
    // A ready answer: its content type, body and, when worth it, gzip body
    // (else null).
    struct Answer {
        std::string contentType;
        SharedBody body;
        SharedBody gzipBody;
    };
    using Handler = ServiceAnswer (MapService::*)(const ServiceRequest&);

    static std::unique_ptr<NonceStore> makeNonceStore(const Settings& settings);
    ServiceHandlers handlers();
    void addStaticAnswers(const CertificateAuthority& certificates);
    void addStatic(const std::string& path, const std::string& contentType, const std::string& body,
                   bool compressible);
    // An answer whose gzip body, when compressible and worth it, is made once.
    static Answer prepared(const std::string& contentType, const std::string& body, bool compressible);
    // Answers logins once their nonce is checked, everything else at once.
    void answer(const ServiceRequest& request, ServiceReply reply);
    ServiceAnswer dispatch(const ServiceRequest& request);
    // The refusal of the exception being handled.
    ServiceAnswer refusalOfError(const ServiceRequest& request);
    // A login's checks but the nonce's; throws RequestError when malformed.
    OAuthVerifier::Outcome checkLogin(const ServiceRequest& request) const;
    ServiceAnswer loginAnswer(const ServiceRequest& request, const OAuthVerifier::Outcome& outcome);
    ServiceAnswer handleFile(const ServiceRequest& request);
    ServiceAnswer handleTiles(const ServiceRequest& request);
    // The cached or stored tile of a key, null when the store has none, or
    // the damaged-tile stand-in when it cannot be read.
    std::shared_ptr<const TileCache::Tile> tileOrStandIn(const std::string& quadKey);
    // An answer made for this request, gzip-encoded when worth it and accepted.
    ServiceAnswer answerWith(const ServiceRequest& request, int status, const std::string& contentType,
                             const std::string& body);
    // A ready answer in the encoding the request accepts, sharing its body.
    static ServiceAnswer answerFrom(const ServiceRequest& request, const Answer& answer);
    static bool answersGzip(const ServiceRequest& request, const Answer& answer);
    static ServiceAnswer answerWithoutBody(const std::string& contentType, bool gzip);
    ServiceAnswer refusal(const ServiceRequest& request, int status, const std::string& reason);
    static std::string statusJson(const std::string& code, const std::string& text);

    const TileStore& m_store;
    Settings m_settings;
    std::string m_serviceId;
    std::string m_globalVersion;
    std::string m_localVersion;
    TileCache m_tiles;
    std::unique_ptr<NonceStore> m_nonces;
    OAuthVerifier m_verifier;
    AccessLog m_log;
    std::unordered_map<std::string, Answer> m_static;
    std::unordered_map<std::string, Answer> m_files;
    std::unordered_map<std::string, Handler> m_handlers;
    std::unique_ptr<HttpsServer> m_server;
    // After the server: its checks end, and let go of the connections they
    // answer, before the connections' threads go.
    std::unique_ptr<NonceChecks> m_nonceChecks;
};

}  // namespace tolkmaps::service

#endif
