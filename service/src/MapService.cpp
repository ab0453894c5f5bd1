/*
 * Answers the map service's HTTPS requests from one tile store. At construction it reads the
 * store's id and versions, builds ready answers for fixed paths and versioned files, with gzip
 * bodies made once, and maps the file and tile paths to their handlers. The server calls answer
 * for each request. A login on the auth path is checked by OAuthVerifier and its nonce handed to
 * NonceChecks, whose callback replies later; every other request goes through dispatch to a
 * handler or a static answer. Each failure becomes a JSON refusal, and answerFrom picks the plain
 * or gzip body by the request's Accept-Encoding.
 */
#include "MapService.h"

#include "Gzip.h"
#include "HttpsServer.h"
#include "HttpDate.h"
#include "Log.h"
#include "NonceWindow.h"
#include "QueryParams.h"
#include "RedisNonceStore.h"
#include "RequestError.h"
#include "TileContainer.h"
#include "TileRequest.h"

#include <picojson.h>

#include <fstream>
#include <sstream>

namespace tolkmaps::service {

namespace {
const char* const kJson = "application/json; charset=utf-8";
const char* const kBinary = "application/octet-stream";
// For bodies that are gzip files themselves (certificate bundle, global data, background map);
// they keep a null gzip body, so they go without Content-Encoding.
const char* const kGzipFile = "application/gzip";

// Bodies below this size are sent as they are.
const size_t kSmallestCompressed = 64;

// Files named with their data version never change under that name.
const char* const kVersionedFileCaching = "public, max-age=31536000, immutable";

// The check on the input stream after copying catches a file that could not be opened, so a
// missing file throws instead of giving an empty body.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    if (!file) throw std::runtime_error("cannot read " + path);
    return content.str();
}

// The cast keeps bytes above 127 from reaching std::tolower as negative values.
std::string lowerHost(std::string host) {
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}
}  // namespace

// Member order matters: m_nonces is built before m_verifier takes a reference to it, and
// handlers() captures this for callbacks that use m_log and the maps, all declared before
// m_server. Member initializers run in declaration order, not in the order written here.
MapService::MapService(const TileStore& store, const AccountStore& accounts,
                       const CertificateAuthority& certificates, const Settings& settings,
                       FILE* logStream)
    : m_store(store),
      m_settings(settings),
      m_serviceId(store.serviceId()),
      m_globalVersion(store.globalVersion()),
      m_localVersion(store.localVersion()),
      m_tiles(store, settings.tileCacheBytes, settings.gzipLevel),
      m_nonces(makeNonceStore(settings)),
      m_verifier(accounts, *m_nonces),
      m_log(logStream),
      m_server(std::make_unique<HttpsServer>(certificates.serverCertificateFile(),
                                             certificates.serverKeyFile(), settings.limits, settings.threads,
                                             handlers())) {
    // Built in the body because the static answers need m_serviceId and the version strings read
    // from the store above.
    addStaticAnswers(certificates);
    m_nonceChecks = std::make_unique<NonceChecks>(*m_nonces, settings.nonceCheckThreads, settings.loginWait,
                                                  settings.maxWaitingLogins);
    const ServiceConfig& config = m_settings.config;
    // dispatch looks a path up here before m_static, so these two paths are served by their
    // handlers, which read the query.
    m_handlers[config.filePath] = &MapService::handleFile;
    m_handlers[config.tilePath] = &MapService::handleTiles;
}

MapService::~MapService() = default;

// Compresses at level 9 once, since these bodies are then served unchanged to every request. A
// body under kSmallestCompressed bytes, such as a 10-byte version string, keeps a null gzip body
// and is always sent plain.
MapService::Answer MapService::prepared(const std::string& contentType, const std::string& body,
                                       bool compressible) {
    Answer answer{contentType, sharedBody(body), nullptr};
    if (compressible && body.size() >= kSmallestCompressed) answer.gzipBody = sharedBody(Gzip::compress(body, 9));
    return answer;
}

void MapService::addStatic(const std::string& path, const std::string& contentType,
                           const std::string& body, bool compressible) {
    m_static[path] = prepared(contentType, body, compressible);
}

void MapService::addStaticAnswers(const CertificateAuthority& certificates) {
    const ServiceConfig& config = m_settings.config;
    // Both the plain and the version extension of each base answer the version string itself.
    addStatic("/Veltar/config.json", kJson, config.toJson(), true);
    // The bundle is gzipped here and marked not compressible, so it is sent as a gzip file, not
    // with Content-Encoding.
    addStatic("/Veltar/cacert.pem.gz", kGzipFile, Gzip::compress(readFile(certificates.caFile()), 9),
              false);
    const std::string globalBase = config.globalPath + m_serviceId;
    const std::string localBase = config.localPath + m_serviceId;
    addStatic(globalBase + config.globalExt, kBinary, m_globalVersion, true);
    addStatic(globalBase + config.globalVersionExt, kBinary, m_globalVersion, true);
    addStatic(localBase + config.localExt, kBinary, m_localVersion, true);
    addStatic(localBase + config.localVersionExt, kBinary, m_localVersion, true);
    // Entries of m_files are reached only through handleFile's file parameter, and only when its
    // date equals the global version.
    m_files[globalBase + config.globalDataExt] = {
        kGzipFile, sharedBody(Gzip::compress(m_store.globalData(), 9)), nullptr};
    m_files[config.globalPath + "background.map.gz"] = {
        kGzipFile, sharedBody(Gzip::compress(m_store.backgroundMap(), 9)), nullptr};
    // A store written without attributions has none to show: an empty list.
    const std::string attribution = m_store.attribution();
    // Unlike the other files, the attribution is compressible JSON, so it gets a gzip body from 64
    // bytes up; the 2-byte "[]" is always sent plain.
    m_files[globalBase + ServiceConfig::kAttributionExt] =
        prepared(kJson, attribution.empty() ? "[]" : attribution, true);
}

// With a configured Redis address the nonces live in a store outside this process; without one
// they live in a NonceWindow capped at nonceBudgetBytes.
std::unique_ptr<NonceStore> MapService::makeNonceStore(const Settings& settings) {
    if (settings.nonceStore)
        return std::make_unique<RedisNonceStore>(*settings.nonceStore, settings.nonceWindowSeconds);
    return std::make_unique<NonceWindow>(settings.nonceWindowSeconds, settings.nonceBudgetBytes);
}

// Each callback captures this, so they must not run after the service is gone; m_server, which
// holds them, is destroyed with it.
ServiceHandlers MapService::handlers() {
    ServiceHandlers handlers;
    handlers.answer = [this](const ServiceRequest& request, ServiceReply reply) { answer(request, std::move(reply)); };
    // Requests refused before they are read whole (too long, too many
    // connections) are answered like any other refusal.
    handlers.refusal = [this](int status, const std::string& reason) {
        // Such a request was never parsed, so an empty ServiceRequest stands for it and the answer
        // rests on no header the client sent.
        return refusal(ServiceRequest(), status, reason);
    };
    handlers.log = [this](const std::string& remote, const std::string& method, const std::string& target,
                          int status, size_t bytes, double milliseconds) {
        m_log.write(remote, method, target, status, bytes, milliseconds);
    };
    return handlers;
}

int MapService::bind(const std::string& host, int port) { return m_server->bind(host, port); }

void MapService::run() { m_server->run(); }

void MapService::stop() { m_server->stop(); }

// Only a GET to the auth path takes the deferred route; anything else, a POST to that path
// included, is answered at once by dispatch, which refuses non-GET with 405. Malformed and
// unsigned logins are answered without touching the nonce store. For a signed login, reply may be
// called after answer returns and on another thread, so the callback copies request, login and
// reply instead of referring to this call's locals.
void MapService::answer(const ServiceRequest& request, ServiceReply reply) {
    if (request.method != "GET" || request.path != m_settings.config.authPath) {
        reply(dispatch(request));
        return;
    }
    OAuthVerifier::Outcome login;
    try {
        login = checkLogin(request);
    } catch (...) {
        reply(refusalOfError(request));
        return;
    }
    if (login.result != OAuthVerifier::Result::Signed) {
        reply(loginAnswer(request, login));
        return;
    }
    const NonceClaim claim = login.claim;
    // The time is taken now, before the check waits its turn in the pool, and is what the nonce
    // store judges the claim by.
    m_nonceChecks->check(claim, time(nullptr), [this, request, login, reply](NonceStore::Outcome nonce) {
        reply(loginAnswer(request, OAuthVerifier::withNonce(login, nonce)));
    });
}

// Order is method, then handlers, then static answers; a handler's RequestError, such as 404 for
// an unknown file, becomes its refusal.
ServiceAnswer MapService::dispatch(const ServiceRequest& request) {
    try {
        if (request.method != "GET") throw RequestError(405, "only GET is served");
        auto handler = m_handlers.find(request.path);
        if (handler != m_handlers.end()) return (this->*handler->second)(request);
        auto answer = m_static.find(request.path);
        if (answer == m_static.end()) throw RequestError(404, "unknown path");
        return answerFrom(request, answer->second);
    } catch (...) {
        return refusalOfError(request);
    }
}

// Must be called only inside a catch block: the bare throw rethrows the exception being handled.
// RequestError messages reach the client; any other exception is logged and hidden behind 500.
ServiceAnswer MapService::refusalOfError(const ServiceRequest& request) {
    try {
        throw;
    } catch (const RequestError& error) {
        return refusal(request, error.status(), error.what());
    } catch (const std::exception& error) {
        K7D_LOG_ERROR("request failed:", error.what());
        return refusal(request, 500, "internal error");
    }
}

// The signature is checked against the URL built from the Host header as sent; a Host with
// upper-case letters adds its lower-cased form as a second candidate, so Host "AB" tries both "AB"
// and "ab". A Malformed outcome becomes 400 with the verifier's reason; every other outcome,
// refusals included, goes back to the caller.
OAuthVerifier::Outcome MapService::checkLogin(const ServiceRequest& request) const {
    const std::string host = request.header("Host");
    if (host.empty()) throw RequestError(400, "missing Host header");
    std::vector<std::string> baseUrls{"https://" + host + request.path};
    if (lowerHost(host) != host) baseUrls.push_back("https://" + lowerHost(host) + request.path);
    OAuthVerifier::Outcome outcome =
        m_verifier.checkSignature(request.method, baseUrls, QueryParams::parse(request.target), time(nullptr));
    if (outcome.result == OAuthVerifier::Result::Malformed) throw RequestError(400, outcome.reason);
    return outcome;
}

ServiceAnswer MapService::loginAnswer(const ServiceRequest& request, const OAuthVerifier::Outcome& outcome) {
    // A login whose nonce cannot be checked is never let through unchecked.
    if (outcome.result == OAuthVerifier::Result::NonceStoreUnavailable) return refusal(request, 503, outcome.reason);
    // Which check failed stays unsaid, so that answers do not tell which
    // consumer keys exist.
    if (outcome.result != OAuthVerifier::Result::Accepted) return refusal(request, 401, "login refused");
    // picojson keeps numbers as double, so the account's division and cache size are converted
    // before they go in.
    picojson::object result{{"service_id", picojson::value(outcome.account.serviceId)},
                            {"division", picojson::value(static_cast<double>(outcome.account.division))},
                            {"cache", picojson::value(static_cast<double>(outcome.account.cacheMiB))}};
    picojson::object status{{"code", picojson::value("success")}, {"text", picojson::value("OK")}};
    picojson::object root{{"status", picojson::value(status)}, {"result", picojson::value(result)}};
    return answerWith(request, 200, kJson, picojson::value(root).serialize());
}

// Both parameters come from the query. A date other than the global version is refused 404, since
// only the current version's bodies are held; this keeps the immutable Cache-Control header below
// true.
ServiceAnswer MapService::handleFile(const ServiceRequest& request) {
    const QueryParams::Params params = QueryParams::parse(request.target);
    const std::string file = QueryParams::single(params, "file");
    const std::string date = QueryParams::single(params, "date");
    auto found = m_files.find(file);
    if (found == m_files.end()) throw RequestError(404, "unknown file");
    if (date != m_globalVersion) throw RequestError(404, "no file of that version");
    ServiceAnswer answer = answerFrom(request, found->second);
    answer.headers.emplace_back("Cache-Control", kVersionedFileCaching);
    return answer;
}

ServiceAnswer MapService::handleTiles(const ServiceRequest& request) {
    // The id and version parsed from the query must match the store's. A key with no tile, where
    // tileOrStandIn answers null, is left out, so records holds only the found tiles, in the order
    // of the keys.
    TileRequest tiles(QueryParams::parse(request.target), m_settings.config.quadNum);
    if (tiles.serviceId() != m_serviceId) throw RequestError(404, "unknown service id");
    if (tiles.version() != m_localVersion) throw RequestError(404, "no tiles of that version");
    std::vector<std::shared_ptr<const TileCache::Tile>> found;
    std::vector<std::string_view> records;
    size_t recordBytes = 0;
    for (const std::string& key : tiles.quadKeys()) {
        if (auto tile = tileOrStandIn(key)) {
            records.push_back(tile->record);
            recordBytes += tile->record.size();
            found.push_back(std::move(tile));
        }
    }
    // The gzip path relies on the records filling the last recordBytes bytes of this body: a
    // 1000-byte body with 900 record bytes leaves a 100-byte header.
    Answer answer{kBinary, sharedBody(TileContainer::encode(records)), nullptr};
    // The gzip answer joins the container header, compressed here, with the
    // tiles' segments compressed when they were first served.
    if (!found.empty() && Gzip::accepted(request.header("Accept-Encoding"))) {
        Gzip::Segment header = Gzip::storedSegment(answer.body->substr(0, answer.body->size() - recordBytes));
        std::vector<const Gzip::Segment*> segments{&header};
        // found keeps each tile alive while join reads these segment pointers.
        for (const auto& tile : found) segments.push_back(&tile->gzip);
        answer.gzipBody = sharedBody(Gzip::join(segments));
    }
    return answerFrom(request, answer);
}

std::shared_ptr<const TileCache::Tile> MapService::tileOrStandIn(const std::string& quadKey) {
    try {
        return m_tiles.get(quadKey);
    } catch (const TileStoreError& error) {
        // One tile that cannot be read fails only itself: the answer keeps
        // its other tiles and marks this one as damaged.
        K7D_LOG_ERROR("tile answered as damaged:", error.what());
        auto standIn = std::make_shared<TileCache::Tile>();
        standIn->record = TileContainer::damagedTile(quadKey);
        standIn->gzip = Gzip::segment(standIn->record, m_settings.gzipLevel);
        return standIn;
    }
}

// For bodies made per request (login answers and refusals): gzip is made only when the client
// accepts it, at the configured level. The status is set after answerFrom, which does not set it.
ServiceAnswer MapService::answerWith(const ServiceRequest& request, int status, const std::string& contentType,
                                     const std::string& body) {
    Answer answer{contentType, sharedBody(body), nullptr};
    if (body.size() >= kSmallestCompressed && Gzip::accepted(request.header("Accept-Encoding")))
        answer.gzipBody = sharedBody(Gzip::compress(body, m_settings.gzipLevel));
    ServiceAnswer sent = answerFrom(request, answer);
    sent.status = status;
    return sent;
}

// A null gzip body always means the plain one is sent, whatever the client accepts.
ServiceAnswer MapService::answerFrom(const ServiceRequest& request, const Answer& answer) {
    const bool gzip = answersGzip(request, answer);
    ServiceAnswer sent = answerWithoutBody(answer.contentType, gzip);
    sent.body = gzip ? answer.gzipBody : answer.body;
    return sent;
}

bool MapService::answersGzip(const ServiceRequest& request, const Answer& answer) {
    return answer.gzipBody && Gzip::accepted(request.header("Accept-Encoding"));
}

// Every answer carries Vary, gzip or not, and a Date of the moment it is built.
ServiceAnswer MapService::answerWithoutBody(const std::string& contentType, bool gzip) {
    ServiceAnswer sent;
    sent.contentType = contentType;
    sent.headers.emplace_back("Date", HttpDate::format(time(nullptr)));
    sent.headers.emplace_back("Vary", "Accept-Encoding");
    if (gzip) sent.headers.emplace_back("Content-Encoding", "gzip");
    return sent;
}

ServiceAnswer MapService::refusal(const ServiceRequest& request, int status, const std::string& reason) {
    // 401 is coded "unauthorized" and every other status "error"; a 404 for an unknown path gives
    // {"status":{"code":"error","text":"unknown path"}}. It goes through answerWith, so a long
    // reason may be gzip-encoded.
    ServiceAnswer answer = answerWith(request, status, kJson, statusJson(status == 401 ? "unauthorized" : "error", reason));
    // Refused for want of room or of the nonce store: worth asking again soon.
    if (status == 503) answer.headers.emplace_back("Retry-After", "1");
    return answer;
}

// The same status shape as the login answer, without its result.
std::string MapService::statusJson(const std::string& code, const std::string& text) {
    picojson::object status{{"code", picojson::value(code)}, {"text", picojson::value(text)}};
    return picojson::value(picojson::object{{"status", picojson::value(status)}}).serialize();
}

}  // namespace tolkmaps::service
