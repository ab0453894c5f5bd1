#ifndef TOLKMAPS_SERVICE_HTTPSSERVER_H
#define TOLKMAPS_SERVICE_HTTPSSERVER_H

#include "ConnectionCounter.h"
#include "ConnectionLimits.h"
#include "ServiceExchange.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <string>

// An event-driven HTTPS server: a few threads run every connection's
// handshake, reads and writes as they become ready, so that idle or slow
// clients cost memory, not threads. New connections are counted against the
// limits' caps (ConnectionCounter) and each runs under the limits' deadlines
// (HttpsConnection). Requests go to the handlers.
class HttpsServer {
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    HttpsServer(const std::string& certificateFile, const std::string& keyFile, const ConnectionLimits& limits,
                ServiceHandlers handlers);
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Answers the bound
    // port, or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves on `threads` threads, the calling one among them, until stop().
    void run(int threads);
    // Makes run() return; any thread may call it.
    void stop();

private:
    void accept();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    void runLoop();

    const ConnectionLimits m_limits;
    const ServiceHandlers m_handlers;
    ConnectionCounter m_counter;
    boost::asio::ssl::context m_tls;
    // Declared after what connections use, so that connections still open
    // when the server goes are destroyed first, with the context.
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_acceptPause;
};

#endif
