#ifndef TOLKMAPS_TESTS_RAWTLSCONNECTION_H
#define TOLKMAPS_TESTS_RAWTLSCONNECTION_H

#include <openssl/ssl.h>

#include <chrono>
#include <string>

// One TLS connection to an HTTPS server on loopback, from a chosen source
// address (any of 127.0.0.0/8), that sends whatever bytes a test makes and
// reads the answer as raw bytes: requests no HTTP client would send, and
// clients that send without end or never read. The server's certificate is
// not checked. The constructor returns once the handshake is done; throws
// std::runtime_error when it cannot be.
class RawTlsConnection {
public:
    explicit RawTlsConnection(int port, const std::string& sourceAddress = "127.0.0.1");
    ~RawTlsConnection();
    RawTlsConnection(const RawTlsConnection&) = delete;
    RawTlsConnection& operator=(const RawTlsConnection&) = delete;

    // Sends all of `bytes`; false when the server closed the connection or
    // took nothing for 5 s.
    bool send(const std::string& bytes);
    // Reads what has arrived within `wait` into received(); false once the
    // server has closed the connection.
    bool receive(std::chrono::milliseconds wait);
    // Reads until the server closes the connection or nothing came for `wait`.
    void receiveAll(std::chrono::milliseconds wait);
    const std::string& received() const { return m_received; }
    // The status code of the first answer received so far, 0 before one.
    int status() const { return statusOf(m_received); }

    // The status code of an answer's first line ("HTTP/1.1 503 ..."), 0 if none.
    static int statusOf(const std::string& answer);
    // A TCP connection from `sourceAddress` to the loopback port; throws
    // std::runtime_error when it cannot be made.
    static int connectFrom(int port, const std::string& sourceAddress);
    // The client side of TLS, without certificate checks.
    static SSL_CTX* clientContext();

private:
    // After an SSL call that answered `result` (0 or less): waits up to
    // `wait` for the socket to be ready for it again; false when the call
    // failed for good or nothing came.
    bool awaitRetry(int result, std::chrono::milliseconds wait);

    int m_fd = -1;
    SSL* m_tls = nullptr;
    std::string m_received;
};

#endif
