#ifndef TOLKMAPS_TESTS_PACEDPROXY_H
#define TOLKMAPS_TESTS_PACEDPROXY_H

#include <atomic>
#include <thread>

// A TCP proxy on a free loopback port in front of a loopback server, for
// tests of slow links: what the client sends goes through as it comes, what
// the server answers is passed on at most `bytesPerSecond` bytes a second
// after the first `freeBytes` (0: held back, a stalled link). Serves one
// connection at a time, on its own thread, until destroyed.
class PacedProxy {
public:
    PacedProxy(int serverPort, long bytesPerSecond, long freeBytes);
    ~PacedProxy();
    PacedProxy(const PacedProxy&) = delete;
    PacedProxy& operator=(const PacedProxy&) = delete;

    int port() const { return m_port; }

private:
    void serve();
    void relay(int client);
    void pass(int from, int to, bool paced);

    const int m_serverPort;
    const long m_bytesPerSecond;
    const long m_freeBytes;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

#endif
