#ifndef TOLKMAPS_TESTS_HELDCONNECTIONS_H
#define TOLKMAPS_TESTS_HELDCONNECTIONS_H

#include <openssl/ssl.h>

#include <string>
#include <vector>

// Connections a hostile client holds open against an HTTPS server on
// loopback, all from one source address (any of 127.0.0.0/8, so that tests
// can tell clients apart by address):
//   Idle           TCP connected, nothing sent
//   HalfHandshake  the start of a TLS ClientHello sent, the rest never
//   SlowHeader     TLS done, then a request header that never ends, one byte
//                  per sendNextByte()
// The constructor returns once every connection is made; throws
// std::runtime_error when one cannot be.
class HeldConnections {
public:
    enum class Kind { Idle, HalfHandshake, SlowHeader };

    HeldConnections(int port, const std::string& sourceAddress, Kind kind, size_t count);
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    // How many of them the server has not closed yet.
    size_t openCount();
    // SlowHeader: sends each open connection the next byte of its header.
    void sendNextByte();

    // One request sent as `rawRequest` over a new TLS connection from the
    // source address; answers the status of the answer, 0 when none came
    // within 10 s.
    static int requestStatus(int port, const std::string& sourceAddress, const std::string& rawRequest);

private:
    struct Connection {
        int fd = -1;
        SSL* tls = nullptr;
        bool closed = false;
    };

    void open(int port, const std::string& sourceAddress, Kind kind, size_t count);
    void closeAll();
    // True when the server has closed the connection; discards what it sent.
    static bool closedByServer(int fd);

    std::vector<Connection> m_connections;
    size_t m_bytesSent = 0;
};

#endif
