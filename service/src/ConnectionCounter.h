#ifndef TOLKMAPS_SERVICE_CONNECTIONCOUNTER_H
#define TOLKMAPS_SERVICE_CONNECTIONCOUNTER_H

#include "Mutex.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace tolkmaps::service {

// Counts the open connections in total and per client (the prefix of its
// address that the limits name, so that one IPv6 subscriber's /64 is one
// client however many addresses it uses) and decides
// for each new one: served, refused (answered 503 and closed) once a cap is
// reached, or dropped at once when even the few refused connections it keeps
// are used up, so that a flood costs nothing beyond the caps. Any thread may
// call it.
class ConnectionCounter {
public:
    enum class Admission { Serve, Refuse, Drop };

    // A connection's place in the count, given back when the ticket goes.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket();

        Admission admission() const { return m_admission; }

    private:
        friend class ConnectionCounter;
        Ticket(ConnectionCounter* counter, std::string address, Admission admission)
            : m_counter(counter), m_address(std::move(address)), m_admission(admission) {}
        void release();

        ConnectionCounter* m_counter = nullptr;
        std::string m_address;
        Admission m_admission = Admission::Drop;
    };

    // At most this many refused connections are kept open to be answered.
    static constexpr size_t kMostRefused = 128;

    // Caps of `total` connections and `perAddress` per client address
    // prefix of the given lengths (at most 32 and 128 bits).
    ConnectionCounter(size_t total, size_t perAddress, unsigned ipv4PrefixBits = 32, unsigned ipv6PrefixBits = 64)
        : m_total(total), m_perAddress(perAddress), m_ipv4PrefixBits(ipv4PrefixBits), m_ipv6PrefixBits(ipv6PrefixBits) {}
    ConnectionCounter(const ConnectionCounter&) = delete;
    ConnectionCounter& operator=(const ConnectionCounter&) = delete;

    // Admits a connection from `remoteAddress` (IPv4, IPv6 or IPv4-mapped IPv6
    // text; anything else counts as a client of its own).
    Ticket admit(const std::string& remoteAddress);
    size_t served() const;
    // The client an address counts as: its prefix, as "2001:db8:1:2::/64"
    // or "10.1.2.0/24"; text that is no address as it is.
    std::string clientOf(const std::string& address) const;

private:
    void release(const std::string& address, Admission admission);

    const size_t m_total;
    const size_t m_perAddress;
    const unsigned m_ipv4PrefixBits;
    const unsigned m_ipv6PrefixBits;
    // Guards the counts. Taken alone.
    mutable qiv::Mutex m_mutex;
    size_t m_served TM_GUARDED_BY(m_mutex) = 0;
    size_t m_refused TM_GUARDED_BY(m_mutex) = 0;
    std::unordered_map<std::string, size_t> m_byAddress TM_GUARDED_BY(m_mutex);
};

}  // namespace tolkmaps::service

#endif
