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
// touches other connections. What a request may send is bounded in bytes:
// its header, its body, and a chunked body's chunk lines and trailer, so that
// one connection's read buffer stays small. A connection admitted as refused is answered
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
    void onHeader(boost::beast::error_code error, size_t bytes);
    void readBody();
    void onBody(boost::beast::error_code error, size_t bytes);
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
    // The longest request line and header lines the limits allow, the line
    // ends included.
    static size_t headerLimit(const ConnectionLimits& limits);
    // Whether the request's bytes beyond its body (start line, header, chunk
    // lines and trailer) exceed what the limits allow.
    bool framingTooLong() const;
    // The answer's status line, header lines and blank line.
    static std::string serializedHead(const ServiceAnswer& answer, unsigned version, bool keepAlive);
    // Lets go of the request just answered, and of read buffer room, so
    // that a connection between requests holds little.
    void releaseRequest();
    ServiceRequest serviceRequest() const;
    double millisecondsSinceRequestBegan() const;

    Stream m_stream;
    const ServiceHandlers& m_handlers;
    const ConnectionLimits& m_limits;
    ConnectionCounter::Ticket m_ticket;
    std::string m_remoteAddress;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    size_t m_requestBytes = 0;  // read of the current request so far, framing and body
    std::string m_head;  // the head of the answer being written
    SharedBody m_body;   // its body, shared with the service and other connections
    Clock::time_point m_requestBegan;
};

}  // namespace tolkmaps::service

#endif
