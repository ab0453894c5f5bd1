/*
 * Runs the map service inside the test process. The constructor writes a sample tile store into
 * the scratch folder, adds one account, opens the store, the accounts and a certificate authority,
 * then runs the service on its own thread and blocks until a verified HTTPS request for the
 * configuration document succeeds. The destructor stops the service, joins the thread and destroys
 * the service before closing the access log it writes to.
 */
#include "InProcessMapService.h"

#include <chrono>
#include <stdexcept>

#include "HttpRequest.h"
#include "MapServiceFixture.h"
#include "WaitFor.h"

using namespace tolkmaps::service;

InProcessMapService::InProcessMapService(const Options& options) {
    writeStore(options);
    // The account is written to the file before the AccountStore is loaded from it, so the loaded
    // store already holds it.
    m_account = AccountStore::add(m_folder.file("accounts"), kServiceId, options.division, options.cacheMiB);
    m_store = std::make_unique<TileStore>(m_folder.file("tiles.sqlite"), TileStore::Mode::ReadOnly);
    m_accounts = std::make_unique<AccountStore>(AccountStore::load(m_folder.file("accounts")));
    m_certificates = std::make_unique<CertificateAuthority>(
        m_folder.file("state"), std::vector<std::string>{"localhost", "127.0.0.1"});
    m_log = std::fopen(m_folder.file("access.log").c_str(), "w");
    m_port = MapServiceFixture::freeLoopbackPort();
    MapService::Settings settings;
    settings.config = ServiceConfig::forHost(host());
    settings.config.quadNum = 4;
    settings.threads = 4;
    // The hook runs after quadNum is set to 4, so it can override that value; it gets the chosen
    // port as text.
    if (options.adjustConfig) options.adjustConfig(settings.config, std::to_string(m_port));
    m_service = std::make_unique<MapService>(*m_store, *m_accounts, *m_certificates, settings, m_log);
    if (m_service->bind("127.0.0.1", m_port) < 0) throw std::runtime_error("cannot bind the map service");
    // run() blocks on this thread until stop() is called.
    m_thread = std::thread([this] { m_service->run(); });
    waitUntilServing();
}

InProcessMapService::~InProcessMapService() {
    m_service->stop();
    m_thread.join();
    m_service.reset();  // its access log writes to the stream until it goes
    std::fclose(m_log);
}

void InProcessMapService::writeStore(const Options& options) {
    const std::string path = m_folder.file("tiles.sqlite");
    SampleTiles::writeStore(path, kServiceId, kGlobalVersion, kLocalVersion, options.quadKeys, options.lines,
                            options.pointsPerLine);
    // With both flags at their defaults the store stays as SampleTiles wrote it; otherwise it is
    // reopened read-write and the chosen fields are blanked.
    if (options.withGlobalData && options.withLocalVersion) return;
    TileStore store(path, TileStore::Mode::ReadWrite);
    if (!options.withGlobalData) store.setGlobalData("");
    if (!options.withLocalVersion) store.setVersions(kGlobalVersion, "");
}

void InProcessMapService::waitUntilServing() {
    qiv::HttpRequest request;
    request.m_caPath = caFile();
    std::vector<char> body;
    const std::string url = "https://" + host() + "/Veltar/config.json";
    // Polls every 20 ms for up to 20 s; each request verifies the server certificate against the
    // new authority's CA file.
    if (!waitFor([&] { return request.single(url, &body, nullptr); }, std::chrono::seconds(20),
                 std::chrono::milliseconds(20))) {
        // The destructor does not run when the constructor throws, so the service is stopped, the
        // thread joined and the log closed here.
        m_service->stop();
        m_thread.join();
        std::fclose(m_log);
        throw std::runtime_error("the map service does not answer");
    }
}
