/*
 * Relays one loopback TCP connection at a time to a server port, pacing only the server-to-client
 * direction. serve polls the listener and hands each accepted client to relay. relay opens the
 * server connection, copies client to server on a second thread and server to client, paced, on
 * the serving thread, then shuts both down. m_stop, set by the destructor, ends every loop at its
 * next 50 ms poll.
 */
#include "PacedProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {
const size_t kChunk = 1024;

int loopbackSocket(int port, bool listen) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; a backlog of 4 holds clients waiting while one is
    // relayed.
    const bool ok = listen ? ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                                 ::listen(fd, 4) == 0
                           : ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, milliseconds) > 0;
}
}  // namespace

PacedProxy::PacedProxy(int serverPort, long bytesPerSecond, long freeBytes)
    : m_serverPort(serverPort), m_bytesPerSecond(bytesPerSecond), m_freeBytes(freeBytes) {
    m_listener = loopbackSocket(0, true);
    if (m_listener < 0) throw std::runtime_error("proxy cannot listen");
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // Reads back the port the kernel chose, for port().
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
    m_thread = std::thread([this] { serve(); });
}

PacedProxy::~PacedProxy() {
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

void PacedProxy::serve() {
    while (!m_stop) {
        // The 50 ms poll lets the loop see m_stop instead of blocking in accept.
        if (!readable(m_listener, 50)) continue;
        const int client = accept(m_listener, nullptr, nullptr);
        // relay blocks until the connection ends, so the next client waits in the backlog.
        if (client >= 0) relay(client);
    }
}

void PacedProxy::relay(int client) {
    const int server = loopbackSocket(m_serverPort, false);
    if (server >= 0) {
        // The thread captures client and server by reference; it is joined before relay returns.
        std::thread upstream([&] { pass(client, server, false); });
        pass(server, client, true);
        // Shutting both sockets down makes the other direction's read return, so the join can
        // finish.
        shutdown(client, SHUT_RDWR);
        shutdown(server, SHUT_RDWR);
        upstream.join();
        close(server);
    }
    close(client);
}

void PacedProxy::pass(int from, int to, bool paced) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    long sent = 0;
    char chunk[kChunk];
    while (!m_stop) {
        if (paced && sent >= m_freeBytes) {
            // Wait until the bytes sent past the free ones are due.
            const double due = m_bytesPerSecond > 0 ? double(sent - m_freeBytes) / m_bytesPerSecond : 1e9;
            if (Clock::now() - began < std::chrono::duration<double>(due)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        if (!readable(from, 50)) continue;
        const ssize_t got = read(from, chunk, sizeof chunk);
        // A closed peer, a read error or a short write ends this direction.
        if (got <= 0 || write(to, chunk, static_cast<size_t>(got)) != got) break;
        sent += got;
    }
    // Half-closing the destination tells it that no more data comes this way.
    shutdown(to, SHUT_WR);
}
