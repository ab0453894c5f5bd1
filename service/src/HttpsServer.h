#ifndef TOLKMAPS_SERVICE_HTTPSSERVER_H
#define TOLKMAPS_SERVICE_HTTPSSERVER_H

#include "ConnectionCounter.h"
#include "ConnectionLimits.h"
#include "HttpsConnection.h"
#include "ServiceExchange.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tolkmaps::service {

// An event-driven HTTPS server: a few threads run every connection's
// handshake, reads and writes as they become ready, so that idle or slow
// clients cost memory, not threads. Each thread runs an I/O context of its
// own, which new connections are handed to in turn: a connection lives on
// one thread, with no locks between threads. New connections are counted
// against the limits' caps (ConnectionCounter) and each runs under the
// limits' deadlines (HttpsConnection). Requests go to the handlers.
class HttpsServer {
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    HttpsServer(const std::string& certificateFile, const std::string& keyFile, const ConnectionLimits& limits,
                int threads, ServiceHandlers handlers);
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Answers the bound
    // port, or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves on the threads, the calling one among them, until stop().
    void run();
    // Makes run() return; any thread may call it.
    void stop();

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    void accept();
    void onAccept(boost::system::error_code error, HttpsConnection::Socket socket);
    static void runLoop(boost::asio::io_context& context);

    const ConnectionLimits m_limits;
    const ServiceHandlers m_handlers;
    ConnectionCounter m_counter;
    boost::asio::ssl::context m_tls;
    // Declared after what connections use, so that connections still open
    // when the server goes are destroyed first, with their contexts.
    std::vector<std::unique_ptr<boost::asio::io_context>> m_contexts;
    std::vector<WorkGuard> m_keepRunning;
    size_t m_nextContext = 0;  // used by the accepting thread only
    boost::asio::ip::tcp::acceptor m_acceptor;  // on the first context
    boost::asio::steady_timer m_acceptPause;
};

}  // namespace tolkmaps::service

#endif
