#ifndef TOLKMAPS_SERVICE_HTTPSCONNECTION_H
#define TOLKMAPS_SERVICE_HTTPSCONNECTION_H

#include "ConnectionCounter.h"
#include "ConnectionLimits.h"
#include "ServiceExchange.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// One client connection: TLS handshake, then requests answered one after the
// other on keep-alive, each phase under its deadline from the limits. A
// connection that misses a deadline, sends too much or breaks the protocol
// is closed (after an answer where HTTP has one for it); nothing it does
// touches other connections. A connection admitted as refused is answered
// 503 after its request header and closed. It keeps itself alive through
// its pending operations; all of them run on its own strand.
class HttpsConnection : public std::enable_shared_from_this<HttpsConnection> {
public:
    HttpsConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
                    const ServiceHandlers& handlers, const ConnectionLimits& limits,
                    ConnectionCounter::Ticket ticket, std::string remoteAddress);

    void start();

private:
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Clock = std::chrono::steady_clock;

    void onHandshake(boost::beast::error_code error);
    void awaitRequest();
    void onRequestBegun(boost::beast::error_code error, size_t bytes);
    void readHeader();
    void onHeader(boost::beast::error_code error);
    void onBody(boost::beast::error_code error);
    void onReadFailed(boost::beast::error_code error);
    void respond();
    void refuse(int status, const std::string& reason);
    void send(ServiceAnswer answer, bool keepAlive);
    void onWritten(boost::beast::error_code error, bool keepAlive);
    void shutDown();
    void linger();
    void drain();
    // The size of the request's header lines, start line excluded.
    size_t headerBytes() const;
    ServiceRequest serviceRequest() const;
    double millisecondsSinceRequestBegan() const;

    Stream m_stream;
    const ServiceHandlers& m_handlers;
    const ConnectionLimits& m_limits;
    ConnectionCounter::Ticket m_ticket;
    std::string m_remoteAddress;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    boost::beast::http::response<boost::beast::http::string_body> m_response;
    Clock::time_point m_requestBegan;
};

#endif
