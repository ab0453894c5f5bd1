#include "HttpsServer.h"

#include "HttpsConnection.h"
#include "Log.h"

#include <boost/asio/strand.hpp>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {
// After a failed accept (out of file descriptors, say) the next one waits a
// little, instead of failing again at once in a busy loop.
const std::chrono::milliseconds kAcceptPause{50};
const int kListenBacklog = 4096;
}  // namespace

HttpsServer::HttpsServer(const std::string& certificateFile, const std::string& keyFile,
                         const ConnectionLimits& limits, ServiceHandlers handlers)
    : m_limits(limits),
      m_handlers(std::move(handlers)),
      m_counter(limits.connections, limits.connectionsPerAddress),
      m_tls(asio::ssl::context::tls_server),
      m_acceptor(m_io),
      m_acceptPause(m_io) {
    m_tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    boost::system::error_code error;
    m_tls.use_certificate_chain_file(certificateFile, error);
    if (!error) m_tls.use_private_key_file(keyFile, asio::ssl::context::pem, error);
    if (error) throw std::runtime_error("cannot set up TLS with the server certificate: " + error.message());
}

int HttpsServer::bind(const std::string& host, int port) {
    boost::system::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (error) return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    m_acceptor.open(endpoint.protocol(), error);
    if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) m_acceptor.bind(endpoint, error);
    if (!error) m_acceptor.listen(kListenBacklog, error);
    if (error) {
        m_acceptor.close(error);
        return -1;
    }
    return m_acceptor.local_endpoint().port();
}

void HttpsServer::run(int threads) {
    accept();
    std::vector<std::thread> others;
    for (int i = 1; i < threads; ++i) others.emplace_back([this] { runLoop(); });
    runLoop();
    for (std::thread& thread : others) thread.join();
}

void HttpsServer::runLoop() {
    for (;;) {
        try {
            m_io.run();
            return;
        } catch (const std::exception& error) {
            K7D_LOG_ERROR("connection handling failed:", error.what());
        }
    }
}

void HttpsServer::stop() { m_io.stop(); }

void HttpsServer::accept() {
    m_acceptor.async_accept(asio::make_strand(m_io), [this](boost::system::error_code error, tcp::socket socket) {
        onAccept(error, std::move(socket));
    });
}

void HttpsServer::onAccept(boost::system::error_code error, tcp::socket socket) {
    if (error) {
        if (error == asio::error::operation_aborted) return;
        K7D_LOG_WARNING("accepting a connection failed:", error.message());
        m_acceptPause.expires_after(kAcceptPause);
        m_acceptPause.async_wait([this](boost::system::error_code) { accept(); });
        return;
    }
    boost::system::error_code ignored;
    const std::string remote = socket.remote_endpoint(ignored).address().to_string();
    ConnectionCounter::Ticket ticket = m_counter.admit(remote);
    if (ticket.admission() != ConnectionCounter::Admission::Drop) {
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpsConnection>(std::move(socket), m_tls, m_handlers, m_limits, std::move(ticket),
                                          remote)
            ->start();
    }
    accept();
}
