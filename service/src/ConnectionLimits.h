#ifndef TOLKMAPS_SERVICE_CONNECTIONLIMITS_H
#define TOLKMAPS_SERVICE_CONNECTIONLIMITS_H

#include <chrono>
#include <cstddef>

namespace tolkmaps::service {

// What one client connection may take: a deadline for each phase, the sizes
// of what it sends, and how many connections are served at once in total
// and from one client address (an address prefix).
struct ConnectionLimits {
    using Duration = std::chrono::milliseconds;

    Duration handshake{10000};  // TCP accept to finished TLS handshake
    Duration header{10000};     // first request byte to the end of its header
    Duration body{10000};       // reading a request body
    Duration idle{15000};       // an open keep-alive connection waiting for its next request
    Duration write{10000};      // writing one answer
    size_t targetBytes = 8192;  // longest request target (414 beyond)
    size_t headerBytes = 8192;  // longest set of header lines (431 beyond)
    size_t bodyBytes = 64 * 1024;  // longest request body (413 beyond)
    size_t connections = 10000;            // served at once in total
    size_t connectionsPerAddress = 256;    // served at once from one client address
    // What counts as one client address for that cap: the leading bits of
    // the address. IPv6 hands a subscriber a /64, so any address of it is
    // the same client; an IPv4 address is often one household or a NAT of
    // many, so by default each counts alone (an operator flooded from one
    // block may group it, 24 say).
    unsigned ipv4PrefixBits = 32;
    unsigned ipv6PrefixBits = 64;
};

}  // namespace tolkmaps::service

#endif
