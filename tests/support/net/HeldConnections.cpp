/*
 * Opens and holds many loopback client connections to see how a server treats them: each is left
 * idle, stalled mid-ClientHello, or inside a TLS session that feeds a request header one byte at a
 * time. open adds them one by one to m_connections. openCount polls each socket without blocking
 * to learn which ones the server has closed, and sendNextByte advances every live SlowHeader
 * session. requestStatus stands apart: it sends one whole request on a fresh connection and reads
 * back the status line.
 */
#include "HeldConnections.h"

#include "RawTlsConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {
// A TLS record header announcing a 300-byte ClientHello, and the handshake
// header inside it: what a client sends first, without the rest.
const unsigned char kClientHelloStart[] = {0x16, 0x03, 0x01, 0x01, 0x2c, 0x01, 0x00, 0x01, 0x28};
// The header line starts but never gets its CR LF; sendNextByte sends these bytes first, then 'a'
// on every later call.
const std::string kSlowHeaderStart = "GET /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

void setReceiveTimeout(int fd, int seconds) {
    timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

}  // namespace

HeldConnections::HeldConnections(int port, const std::string& sourceAddress, Kind kind, size_t count) {
    // By default SIGPIPE would end the test process on such a write.
    signal(SIGPIPE, SIG_IGN);  // writes to connections the server closed
    try {
        open(port, sourceAddress, kind, count);
    } catch (...) {
        // A constructor that throws never runs the destructor, so the connections made before the
        // failure are released here.
        closeAll();
        throw;
    }
}

void HeldConnections::open(int port, const std::string& sourceAddress, Kind kind, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Connection connection;
        connection.fd = RawTlsConnection::connectFrom(port, sourceAddress);
        // The entry is stored before any handshake step, so a throw below still closes this
        // socket.
        m_connections.push_back(connection);
        if (kind == Kind::HalfHandshake) {
            if (write(connection.fd, kClientHelloStart, sizeof kClientHelloStart) != sizeof kClientHelloStart)
                throw std::runtime_error("cannot start a TLS handshake");
        } else if (kind == Kind::SlowHeader) {
            // The SSL goes on the stored entry, not the local copy, so closeAll frees it.
            m_connections.back().tls = SSL_new(RawTlsConnection::clientContext());
            SSL_set_fd(m_connections.back().tls, connection.fd);
            if (SSL_connect(m_connections.back().tls) != 1) throw std::runtime_error("TLS handshake failed");
        }
    }
}

HeldConnections::~HeldConnections() { closeAll(); }

void HeldConnections::closeAll() {
    for (Connection& connection : m_connections) {
        if (connection.tls) SSL_free(connection.tls);
        close(connection.fd);
    }
    m_connections.clear();
}

bool HeldConnections::closedByServer(int fd) {
    char discarded[4096];
    for (;;) {
        // MSG_DONTWAIT keeps the check from blocking; whatever the server sent is read and dropped
        // until nothing is waiting.
        ssize_t received = recv(fd, discarded, sizeof discarded, MSG_DONTWAIT);
        if (received > 0) continue;
        // 0 is an orderly close; EAGAIN, EWOULDBLOCK and EINTR mean the connection is open with
        // nothing waiting, and any other error counts as closed.
        if (received == 0) return true;
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
}

size_t HeldConnections::openCount() {
    size_t open = 0;
    for (Connection& connection : m_connections) {
        // A connection once seen closed is not read again.
        if (!connection.closed) connection.closed = closedByServer(connection.fd);
        if (!connection.closed) ++open;
    }
    return open;
}

void HeldConnections::sendNextByte() {
    const char next = m_bytesSent < kSlowHeaderStart.size() ? kSlowHeaderStart[m_bytesSent] : 'a';
    for (Connection& connection : m_connections)
        if (connection.tls && !connection.closed) SSL_write(connection.tls, &next, 1);
    ++m_bytesSent;
}

int HeldConnections::requestStatus(int port, const std::string& sourceAddress, const std::string& rawRequest) {
    int fd = RawTlsConnection::connectFrom(port, sourceAddress);
    // The 10-second receive timeout bounds each SSL_read, so a silent server leaves the answer
    // empty.
    setReceiveTimeout(fd, 10);
    SSL* tls = SSL_new(RawTlsConnection::clientContext());
    SSL_set_fd(tls, fd);
    std::string answer;
    if (SSL_connect(tls) == 1 && SSL_write(tls, rawRequest.data(), static_cast<int>(rawRequest.size())) > 0) {
        char buffer[4096];
        int received = 0;
        // Reading stops at the first CR LF, which is enough for the status line, or when SSL_read
        // fails or times out.
        while (answer.find("\r\n") == std::string::npos && (received = SSL_read(tls, buffer, sizeof buffer)) > 0)
            answer.append(buffer, static_cast<size_t>(received));
    }
    SSL_free(tls);
    close(fd);
    return RawTlsConnection::statusOf(answer);
}
