#ifndef TOLKMAPS_SERVICE_HTTPSCONNECTION_H
#define TOLKMAPS_SERVICE_HTTPSCONNECTION_H

#include "ConnectionCounter.h"
#include "ConnectionLimits.h"
#include "ServiceExchange.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace tolkmaps::service {

// One client connection: TLS handshake, then requests answered one after the
// other on keep-alive, each phase under its deadline from the limits. A
// connection that misses a deadline, sends too much or breaks the protocol
// is closed (after an answer where HTTP has one for it); nothing it does
// touches other connections. A connection admitted as refused is answered
// 503 after its request header and closed. It keeps itself alive through
// its pending operations, which all run on the one thread of its I/O
// context; start() must be called there too.
class HttpsConnection : public std::enable_shared_from_this<HttpsConnection> {
public:
    using Executor = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;

    HttpsConnection(Socket socket, boost::asio::ssl::context& tls, const ServiceHandlers& handlers,
                    const ConnectionLimits& limits, ConnectionCounter::Ticket ticket, std::string remoteAddress);

    void start();

private:
    using Stream = boost::beast::ssl_stream<boost::beast::basic_stream<boost::asio::ip::tcp, Executor>>;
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
    // The answer as sent: status line, header lines, blank line and body.
    static std::string serialized(const ServiceAnswer& answer, unsigned version, bool keepAlive);
    ServiceRequest serviceRequest() const;
    double millisecondsSinceRequestBegan() const;

    Stream m_stream;
    const ServiceHandlers& m_handlers;
    const ConnectionLimits& m_limits;
    ConnectionCounter::Ticket m_ticket;
    std::string m_remoteAddress;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::string m_output;  // the answer being written, header and body
    Clock::time_point m_requestBegan;
};

}  // namespace tolkmaps::service

#endif
