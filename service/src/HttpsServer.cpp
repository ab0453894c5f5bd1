/*
 * Accepts TLS connections on one listening socket and spreads them over I/O contexts that each run
 * on a thread of their own. bind opens the acceptor, and run posts the first accept to the first
 * context, then runs every context until stop. Each accepted socket is created on the next context
 * in turn, admitted through the connection counter, and its connection is started on that context.
 * Only one accept is pending at a time, and each completion arms the next.
 */
#include "HttpsServer.h"

#include "Log.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace tolkmaps::service {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {
// After a failed accept (out of file descriptors, say) the next one waits a
// little, instead of failing again at once in a busy loop.
const std::chrono::milliseconds kAcceptPause{50};
// The operating system may lower this backlog to its own cap.
const int kListenBacklog = 4096;

// One context per thread, each told that only one thread runs it, so that
// it takes no locks.
std::vector<std::unique_ptr<asio::io_context>> makeContexts(int threads) {
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    // Zero or negative thread counts still yield one context. The argument 1 is the hint that one
    // thread runs it.
    for (int i = 0; i < std::max(1, threads); ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
    return contexts;
}
}  // namespace

HttpsServer::HttpsServer(const std::string& certificateFile, const std::string& keyFile,
                         const ConnectionLimits& limits, int threads, ServiceHandlers handlers)
    : m_limits(limits),
      m_handlers(std::move(handlers)),
      m_counter(limits.connections, limits.connectionsPerAddress, limits.ipv4PrefixBits, limits.ipv6PrefixBits),
      m_tls(asio::ssl::context::tls_server),
      m_contexts(makeContexts(threads)),
      m_acceptor(*m_contexts.front()),
      m_acceptPause(*m_contexts.front()) {
    // The guards keep each run() from returning while its context has no pending work, so only
    // stop() ends them.
    for (const auto& context : m_contexts) m_keepRunning.push_back(asio::make_work_guard(*context));
    // Besides the workarounds, these options rule out SSLv2, SSLv3, TLS 1.0 and 1.1, and ask for a
    // fresh DH key for each handshake.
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
    // make_address resolves no names, so host must be a literal IP address; anything else answers
    // -1.
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (error) return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    m_acceptor.open(endpoint.protocol(), error);
    // reuse_address lets a restarted server bind while old sockets on the port are still closing.
    if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) m_acceptor.bind(endpoint, error);
    if (!error) m_acceptor.listen(kListenBacklog, error);
    if (error) {
        // Closing on failure leaves the acceptor ready to be opened again by a later bind.
        m_acceptor.close(error);
        return -1;
    }
    // With port 0, this is the port the system picked.
    return m_acceptor.local_endpoint().port();
}

void HttpsServer::run() {
    // Accepting runs on the first context only, so m_nextContext is touched by one thread.
    asio::post(*m_contexts.front(), [this] { accept(); });
    std::vector<std::thread> others;
    for (size_t i = 1; i < m_contexts.size(); ++i)
        others.emplace_back([context = m_contexts[i].get()] { runLoop(*context); });
    runLoop(*m_contexts.front());
    for (std::thread& thread : others) thread.join();
}

void HttpsServer::runLoop(asio::io_context& context) {
    for (;;) {
        try {
            // With work guards, run() returns only after stop(). A handler's exception escapes
            // run(); it is logged, and the loop enters run() again so the thread keeps serving.
            context.run();
            return;
        } catch (const std::exception& error) {
            K7D_LOG_ERROR("connection handling failed:", error.what());
        }
    }
}

void HttpsServer::stop() {
    for (const auto& context : m_contexts) context->stop();
}

void HttpsServer::accept() {
    // Round robin: with 3 contexts, sockets go to contexts 0, 1, 2, 0 and so on. The socket's
    // executor decides where its connection lives.
    asio::io_context& next = *m_contexts[m_nextContext];
    m_nextContext = (m_nextContext + 1) % m_contexts.size();
    m_acceptor.async_accept(next.get_executor(),
                            [this](boost::system::error_code error, HttpsConnection::Socket socket) {
                                onAccept(error, std::move(socket));
                            });
}

void HttpsServer::onAccept(boost::system::error_code error, HttpsConnection::Socket socket) {
    if (error) {
        // operation_aborted comes from a closed acceptor, so accepting ends there.
        if (error == asio::error::operation_aborted) return;
        K7D_LOG_WARNING("accepting a connection failed:", error.message());
        m_acceptPause.expires_after(kAcceptPause);
        m_acceptPause.async_wait([this](boost::system::error_code) { accept(); });
        return;
    }
    boost::system::error_code ignored;
    const std::string remote = socket.remote_endpoint(ignored).address().to_string();
    ConnectionCounter::Ticket ticket = m_counter.admit(remote);
    // Only Drop closes the socket at once, as it goes out of scope. A refused admission still gets
    // a connection, which answers 503 itself.
    if (ticket.admission() != ConnectionCounter::Admission::Drop) {
        socket.set_option(tcp::no_delay(true), ignored);
        auto& context = static_cast<asio::io_context&>(socket.get_executor().context());
        auto connection = std::make_shared<HttpsConnection>(std::move(socket), m_tls, m_handlers, m_limits,
                                                            std::move(ticket), remote);
        // start() is posted to the socket's own context because it must run on that connection's
        // thread, not the accepting one.
        asio::post(context, [connection] { connection->start(); });
    }
    // The next accept is armed whatever the admission was.
    accept();
}

}  // namespace tolkmaps::service
