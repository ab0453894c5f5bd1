#include "HttpsConnection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/write.hpp>

#include <vector>

namespace tolkmaps::service {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
// Room for the method, version and blanks of the request line.
const size_t kRequestLineExtra = 64;
// Bytes read at a time while a keep-alive connection waits for a request.
const size_t kFirstRead = 2048;
// What a chunked body may spend on its chunk lines and trailer beyond the
// header's own allowance: plenty for any client that sends its body in
// chunks of a sensible size.
const size_t kChunkFramingBytes = 16 * 1024;
// A closing connection's TLS goodbye gets at most this long.
const std::chrono::milliseconds kShutdownDeadline{1000};
// After its last answer, a connection reads and drops what the client still
// sends for at most this long before it closes: closing with unread bytes
// would reset the connection and could lose the answer on its way.
const std::chrono::milliseconds kLingerDeadline{2000};
}  // namespace

HttpsConnection::HttpsConnection(Socket socket, boost::asio::ssl::context& tls, const ServiceHandlers& handlers,
                                 const ConnectionLimits& limits, ConnectionCounter::Ticket ticket,
                                 std::string remoteAddress)
    : m_stream(std::move(socket), tls),
      m_handlers(handlers),
      m_limits(limits),
      m_ticket(std::move(ticket)),
      m_remoteAddress(std::move(remoteAddress)),
      // Room for a whole header and a first read: a header, chunk line or
      // trailer that does not fit has broken a limit, and the buffer stops
      // growing there.
      m_buffer(headerLimit(limits) + kFirstRead) {}

void HttpsConnection::start() {
    beast::get_lowest_layer(m_stream).expires_after(m_limits.handshake);
    m_stream.async_handshake(boost::asio::ssl::stream_base::server,
                             [self = shared_from_this()](beast::error_code error) { self->onHandshake(error); });
}

void HttpsConnection::onHandshake(beast::error_code error) {
    if (error) return;  // dropped: the connection closes with its last handler
    readHeader();
}

void HttpsConnection::awaitRequest() {
    if (m_buffer.size() > 0) {
        readHeader();
        return;
    }
    beast::get_lowest_layer(m_stream).expires_after(m_limits.idle);
    m_stream.async_read_some(m_buffer.prepare(kFirstRead),
                             [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                 self->onRequestBegun(error, bytes);
                             });
}

void HttpsConnection::onRequestBegun(beast::error_code error, size_t bytes) {
    if (error) return;  // idle too long or closed by the client
    m_buffer.commit(bytes);
    readHeader();
}

void HttpsConnection::readHeader() {
    m_requestBegan = Clock::now();
    m_requestBytes = 0;
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(headerLimit(m_limits)));
    m_parser->body_limit(m_limits.bodyBytes);
    beast::get_lowest_layer(m_stream).expires_after(m_limits.header);
    http::async_read_header(m_stream, m_buffer, *m_parser,
                            [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                self->onHeader(error, bytes);
                            });
}

size_t HttpsConnection::headerLimit(const ConnectionLimits& limits) {
    return limits.targetBytes + limits.headerBytes + kRequestLineExtra;
}

void HttpsConnection::onHeader(beast::error_code error, size_t bytes) {
    m_requestBytes += bytes;
    if (error) {
        onReadFailed(error);
        return;
    }
    if (m_parser->get().target().size() > m_limits.targetBytes) {
        refuse(414, "request target too long");
        return;
    }
    if (headerBytes() > m_limits.headerBytes) {
        refuse(431, "request header too long");
        return;
    }
    if (m_parser->is_done()) {
        respond();
        return;
    }
    beast::get_lowest_layer(m_stream).expires_after(m_limits.body);
    readBody();
}

// The body is read piece by piece, so that the bytes spent on framing are
// counted as they come: chunk lines and trailers are bounded like the body.
void HttpsConnection::readBody() {
    http::async_read_some(m_stream, m_buffer, *m_parser,
                          [self = shared_from_this()](beast::error_code error, size_t bytes) {
                              self->onBody(error, bytes);
                          });
}

void HttpsConnection::onBody(beast::error_code error, size_t bytes) {
    m_requestBytes += bytes;
    if (error) {
        onReadFailed(error);
    } else if (framingTooLong()) {
        refuse(413, "request framing too long");
    } else if (m_parser->is_done()) {
        respond();
    } else {
        readBody();
    }
}

bool HttpsConnection::framingTooLong() const {
    const size_t bodyBytes = m_parser->get().body().size();
    return m_requestBytes > bodyBytes && m_requestBytes - bodyBytes > headerLimit(m_limits) + kChunkFramingBytes;
}

void HttpsConnection::onReadFailed(beast::error_code error) {
    if (error == http::error::header_limit) {
        refuse(431, "request header too long");
    } else if (error == http::error::body_limit) {
        refuse(413, "request body too long");
    } else if (error == http::error::buffer_overflow) {
        // A header, chunk line or trailer that outgrew the read buffer.
        if (m_parser->is_header_done()) {
            refuse(413, "request framing too long");
        } else {
            refuse(431, "request header too long");
        }
    } else if (error == beast::error::timeout) {
        // Too slow to send its request: closed without an answer, which it
        // would be as slow to take.
        m_handlers.log(m_remoteAddress, "-", "-", 408, 0, millisecondsSinceRequestBegan());
    } else if (error.category() == beast::error_code(http::error::end_of_stream).category() &&
               error != http::error::end_of_stream && error != http::error::partial_message) {
        refuse(400, "malformed request");
    }
    // Anything else is a connection the client closed or broke: nothing to answer.
}

void HttpsConnection::respond() {
    if (m_ticket.admission() != ConnectionCounter::Admission::Serve) {
        refuse(503, "too many connections");
        return;
    }
    const bool keepAlive = m_parser->get().keep_alive();
    // Nothing is read meanwhile: the answer, given here or later from
    // another thread, is sent on the connection's own thread.
    auto executor = m_stream.get_executor();
    m_handlers.answer(serviceRequest(), [self = shared_from_this(), executor, keepAlive](ServiceAnswer answer) {
        boost::asio::dispatch(executor, [self, answer = std::move(answer), keepAlive]() mutable {
            self->send(std::move(answer), keepAlive);
        });
    });
}

void HttpsConnection::refuse(int status, const std::string& reason) {
    ServiceAnswer answer = m_handlers.refusal(status, reason);
    answer.status = status;
    send(std::move(answer), false);
}

void HttpsConnection::send(ServiceAnswer answer, bool keepAlive) {
    const bool headerRead = m_parser && m_parser->is_header_done();
    const std::string method = headerRead ? std::string(m_parser->get().method_string()) : "-";
    const std::string target = headerRead ? std::string(m_parser->get().target()) : "-";
    m_handlers.log(m_remoteAddress, method, target, answer.status, answer.bodySize(),
                   millisecondsSinceRequestBegan());

    const unsigned version = headerRead ? m_parser->get().version() : 11;
    m_head = serializedHead(answer, version, keepAlive);
    m_body = std::move(answer.body);
    releaseRequest();
    // A vector, not a two-element array: asio steps past a vector's written
    // buffers, while the array form hands the TLS layer an empty first
    // buffer once the head is written, which ends the write there.
    std::vector<boost::asio::const_buffer> output{boost::asio::buffer(m_head)};
    if (m_body) output.push_back(boost::asio::buffer(*m_body));
    beast::get_lowest_layer(m_stream).expires_after(m_limits.write);
    boost::asio::async_write(m_stream, output,
                             [self = shared_from_this(), keepAlive](beast::error_code error, size_t) {
                                 self->onWritten(error, keepAlive);
                             });
}

void HttpsConnection::releaseRequest() {
    m_parser.reset();
    if (m_buffer.size() == 0) m_buffer.shrink_to_fit();
}

std::string HttpsConnection::serializedHead(const ServiceAnswer& answer, unsigned version, bool keepAlive) {
    const beast::string_view reason = http::obsolete_reason(static_cast<http::status>(answer.status));
    std::string output;
    output += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    output += std::to_string(answer.status);
    output += ' ';
    output.append(reason.data(), reason.size());
    output += "\r\nContent-Type: " + answer.contentType;
    for (const auto& [name, value] : answer.headers) output += "\r\n" + name + ": " + value;
    output += "\r\nContent-Length: " + std::to_string(answer.bodySize());
    if (!keepAlive) output += "\r\nConnection: close";
    if (keepAlive && version == 10) output += "\r\nConnection: keep-alive";
    output += "\r\n\r\n";
    return output;
}

void HttpsConnection::onWritten(beast::error_code error, bool keepAlive) {
    // A connection waiting for its next request keeps no answer's memory.
    m_head = std::string();
    m_body.reset();
    if (error) return;
    if (keepAlive) {
        awaitRequest();
    } else {
        shutDown();
    }
}

void HttpsConnection::shutDown() {
    beast::get_lowest_layer(m_stream).expires_after(kShutdownDeadline);
    m_stream.async_shutdown([self = shared_from_this()](beast::error_code) { self->linger(); });
}

void HttpsConnection::linger() {
    auto& tcp = beast::get_lowest_layer(m_stream);
    beast::error_code ignored;
    tcp.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    tcp.expires_after(kLingerDeadline);
    drain();
}

void HttpsConnection::drain() {
    m_buffer.clear();  // what the client still sends is dropped, and the buffer has room
    beast::get_lowest_layer(m_stream).async_read_some(
        m_buffer.prepare(kFirstRead), [self = shared_from_this()](beast::error_code error, size_t) {
            if (!error) self->drain();
        });
}

size_t HttpsConnection::headerBytes() const {
    size_t bytes = 0;
    for (const auto& field : m_parser->get()) bytes += field.name_string().size() + field.value().size() + 4;
    return bytes;
}

ServiceRequest HttpsConnection::serviceRequest() const {
    const auto& message = m_parser->get();
    ServiceRequest request;
    request.remoteAddress = m_remoteAddress;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.path = request.target.substr(0, request.target.find('?'));
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return request;
}

double HttpsConnection::millisecondsSinceRequestBegan() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - m_requestBegan).count();
}

}  // namespace tolkmaps::service
