#include "HeldConnections.h"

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
const std::string kSlowHeaderStart = "GET /Veltar/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

void setReceiveTimeout(int fd, int seconds) {
    timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

// The status code of an answer's first line ("HTTP/1.1 503 ..."), 0 if none.
int statusOf(const std::string& answer) {
    const size_t blank = answer.find(' ');
    if (answer.rfind("HTTP/", 0) != 0 || blank == std::string::npos || answer.size() < blank + 4) return 0;
    return std::atoi(answer.substr(blank + 1, 3).c_str());
}
}  // namespace

HeldConnections::HeldConnections(int port, const std::string& sourceAddress, Kind kind, size_t count) {
    signal(SIGPIPE, SIG_IGN);  // writes to connections the server closed
    try {
        open(port, sourceAddress, kind, count);
    } catch (...) {
        closeAll();
        throw;
    }
}

void HeldConnections::open(int port, const std::string& sourceAddress, Kind kind, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Connection connection;
        connection.fd = connectFrom(port, sourceAddress);
        m_connections.push_back(connection);
        if (kind == Kind::HalfHandshake) {
            if (write(connection.fd, kClientHelloStart, sizeof kClientHelloStart) != sizeof kClientHelloStart)
                throw std::runtime_error("cannot start a TLS handshake");
        } else if (kind == Kind::SlowHeader) {
            m_connections.back().tls = SSL_new(clientContext());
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

SSL_CTX* HeldConnections::clientContext() {
    static SSL_CTX* context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        return made;
    }();
    return context;
}

int HeldConnections::connectFrom(int port, const std::string& sourceAddress) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot connect from " + sourceAddress);
    }
    return fd;
}

bool HeldConnections::closedByServer(int fd) {
    char discarded[4096];
    for (;;) {
        ssize_t received = recv(fd, discarded, sizeof discarded, MSG_DONTWAIT);
        if (received > 0) continue;
        if (received == 0) return true;
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
}

size_t HeldConnections::openCount() {
    size_t open = 0;
    for (Connection& connection : m_connections) {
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
    int fd = connectFrom(port, sourceAddress);
    setReceiveTimeout(fd, 10);
    SSL* tls = SSL_new(clientContext());
    SSL_set_fd(tls, fd);
    std::string answer;
    if (SSL_connect(tls) == 1 && SSL_write(tls, rawRequest.data(), static_cast<int>(rawRequest.size())) > 0) {
        char buffer[4096];
        int received = 0;
        while (answer.find("\r\n") == std::string::npos && (received = SSL_read(tls, buffer, sizeof buffer)) > 0)
            answer.append(buffer, static_cast<size_t>(received));
    }
    SSL_free(tls);
    close(fd);
    return statusOf(answer);
}
