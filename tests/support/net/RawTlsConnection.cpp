/*
 * Test client that opens a TCP connection from a chosen loopback source address and completes a
 * blocking TLS handshake. It then switches the socket to non-blocking so later reads and writes
 * cannot hang. send and receive loop on OpenSSL calls; when OpenSSL asks to wait, they hand off to
 * awaitRetry, which polls the socket in the direction OpenSSL named. Received bytes build up in
 * m_received across calls, so status() parses the first answer in the stream. Every connection
 * shares one lazily made client context.
 */
#include "RawTlsConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {
// How long a write waits for the server to take bytes before giving up.
const std::chrono::milliseconds kSendWait{5000};
}  // namespace

RawTlsConnection::RawTlsConnection(int port, const std::string& sourceAddress) {
    // This setting covers the whole process: without it, writing to a socket the peer has closed
    // raises SIGPIPE and ends the test run, while with it the write fails and send returns false.
    signal(SIGPIPE, SIG_IGN);  // writes to a connection the server closed
    m_fd = connectFrom(port, sourceAddress);
    m_tls = SSL_new(clientContext());
    SSL_set_fd(m_tls, m_fd);
    // The socket still blocks here, so SSL_connect either finishes or fails outright; on failure
    // both handles are released here because a constructor that throws never reaches the
    // destructor.
    if (SSL_connect(m_tls) != 1) {
        SSL_free(m_tls);
        close(m_fd);
        throw std::runtime_error("TLS handshake failed");
    }
    // From here on nothing blocks: a read finds what has come (the server's
    // session tickets included), a write waits a bounded time for room.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

// Only WANT_READ and WANT_WRITE can be retried; any other error, a closed connection included,
// returns false without polling. poll gives 0 on timeout and -1 on error, and both become false.
bool RawTlsConnection::awaitRetry(int result, std::chrono::milliseconds wait) {
    const int error = SSL_get_error(m_tls, result);
    short events = 0;
    if (error == SSL_ERROR_WANT_READ) events = POLLIN;
    if (error == SSL_ERROR_WANT_WRITE) events = POLLOUT;
    if (events == 0) return false;
    pollfd ready{m_fd, events, 0};
    return poll(&ready, 1, static_cast<int>(wait.count())) > 0;
}

RawTlsConnection::~RawTlsConnection() {
    SSL_free(m_tls);
    close(m_fd);
}

// SSL_write may take fewer bytes than asked, so the offset moves by what it reports; the 5-second
// wait restarts on each stalled attempt, so a slow server that keeps taking bytes never times out.
bool RawTlsConnection::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int written = SSL_write(m_tls, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (written > 0) {
            sent += static_cast<size_t>(written);
        } else if (!awaitRetry(written, kSendWait)) {
            return false;
        }
    }
    return true;
}

// Returns true after the first successful read, even a partial one, and also when the wait runs
// out; false means only that the connection ended or failed, so callers loop as receiveAll does.
bool RawTlsConnection::receive(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // 16384 bytes is the largest plaintext one TLS record carries, so one read can take a whole
    // record.
    char buffer[16384];
    for (;;) {
        const int read = SSL_read(m_tls, buffer, sizeof buffer);
        if (read > 0) {
            m_received.append(buffer, static_cast<size_t>(read));
            return true;
        }
        const int error = SSL_get_error(m_tls, read);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
        // The time left is recomputed on each pass, so repeated wake-ups that yield no application
        // data, such as session tickets, still stop at the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !awaitRetry(read, left)) return true;
    }
}

// Each call to receive gets the full `wait` again; the loop stops when the server closes (receive
// returns false) or when a call adds no bytes.
void RawTlsConnection::receiveAll(std::chrono::milliseconds wait) {
    size_t before = 0;
    do {
        before = m_received.size();
    } while (receive(wait) && m_received.size() > before);
}

// Example: in "HTTP/1.1 503 Busy" the first space is at 8 and the size is at least 12, so
// substr(9, 3) is "503" and atoi gives 503; text that does not start with "HTTP/" or has fewer
// than three characters after the space gives 0.
int RawTlsConnection::statusOf(const std::string& answer) {
    const size_t blank = answer.find(' ');
    if (answer.rfind("HTTP/", 0) != 0 || blank == std::string::npos || answer.size() < blank + 4) return 0;
    return std::atoi(answer.substr(blank + 1, 3).c_str());
}

// Binding the source address before connecting makes the server see the connection as coming from
// that address; port 0 in `source` lets the kernel pick the local port.
int RawTlsConnection::connectFrom(int port, const std::string& sourceAddress) {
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

// The context is made once, on the first call, by thread-safe static initialisation and is kept
// for the whole process; SSL_VERIFY_NONE lets the handshake succeed against a self-signed server
// certificate.
SSL_CTX* RawTlsConnection::clientContext() {
    static SSL_CTX* context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        return made;
    }();
    return context;
}
