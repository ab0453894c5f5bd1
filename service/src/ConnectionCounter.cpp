/*
 * Counts open connections in total and per client prefix under one mutex. admit maps the remote
 * address to its prefix through clientOf, decides Serve, Refuse or Drop, and returns a Ticket.
 * When a ticket is destroyed or assigned over, release undoes the count that admit raised for it.
 * Drop tickets carry no counter and release nothing.
 */
#include "ConnectionCounter.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <array>

namespace tolkmaps::service {

ConnectionCounter::Ticket::Ticket(Ticket&& other) noexcept
    : m_counter(other.m_counter), m_address(std::move(other.m_address)), m_admission(other.m_admission) {
    // The moved-from ticket loses its counter, so only the new owner gives the place back.
    other.m_counter = nullptr;
}

ConnectionCounter::Ticket& ConnectionCounter::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The place this ticket already holds is given back before it takes over the other one.
        release();
        m_counter = other.m_counter;
        m_address = std::move(other.m_address);
        m_admission = other.m_admission;
        other.m_counter = nullptr;
    }
    return *this;
}

ConnectionCounter::Ticket::~Ticket() { release(); }

void ConnectionCounter::Ticket::release() {
    if (m_counter) m_counter->release(m_address, m_admission);
    m_counter = nullptr;
}

namespace {
// Clears every bit of `bytes` after the first `bits`.
template <size_t N>
void keepLeadingBits(std::array<unsigned char, N>& bytes, unsigned bits) {
    for (size_t i = 0; i < N; ++i) {
        // The bits kept in byte i are bits − 8i, clamped to 0…8, and the mask 0xFF00 >> kept keeps
        // that many top bits. For 20 bits, the bytes get 0xFF, 0xFF, 0xF0, 0x00.
        const unsigned kept = bits > 8 * i ? std::min(8u, bits - static_cast<unsigned>(8 * i)) : 0;
        bytes[i] &= static_cast<unsigned char>(0xFF00u >> kept);
    }
}
}  // namespace

std::string ConnectionCounter::clientOf(const std::string& address) const {
    namespace ip = boost::asio::ip;
    boost::system::error_code error;
    ip::address parsed = ip::make_address(address, error);
    if (error) return address;
    if (parsed.is_v6() && parsed.to_v6().is_v4_mapped())
        parsed = ip::make_address_v4(ip::v4_mapped, parsed.to_v6());
    if (parsed.is_v4()) {
        ip::address_v4::bytes_type bytes = parsed.to_v4().to_bytes();
        keepLeadingBits(bytes, m_ipv4PrefixBits);
        return ip::address_v4(bytes).to_string() + "/" + std::to_string(m_ipv4PrefixBits);
    }
    ip::address_v6::bytes_type bytes = parsed.to_v6().to_bytes();
    keepLeadingBits(bytes, m_ipv6PrefixBits);
    return ip::address_v6(bytes).to_string() + "/" + std::to_string(m_ipv6PrefixBits);
}

ConnectionCounter::Ticket ConnectionCounter::admit(const std::string& remoteAddress) {
    const std::string address = clientOf(remoteAddress);
    qiv::MutexLock lock(m_mutex);
    // operator[] adds a zero entry for a new client; the erase below removes it if nothing is
    // served. The map thus holds only clients with served connections.
    size_t& fromAddress = m_byAddress[address];
    if (m_served < m_total && fromAddress < m_perAddress) {
        ++m_served;
        ++fromAddress;
        return Ticket(this, address, Admission::Serve);
    }
    if (fromAddress == 0) m_byAddress.erase(address);
    // Refused connections are capped only in total at kMostRefused, not per client.
    if (m_refused < kMostRefused) {
        ++m_refused;
        return Ticket(this, address, Admission::Refuse);
    }
    // A null counter means this ticket's destructor changes no count.
    return Ticket(nullptr, address, Admission::Drop);
}

void ConnectionCounter::release(const std::string& address, Admission admission) {
    qiv::MutexLock lock(m_mutex);
    if (admission == Admission::Refuse) {
        --m_refused;
        return;
    }
    // A Serve ticket lowers the total and its client's count, and the client's entry is dropped
    // when its count reaches zero.
    --m_served;
    auto entry = m_byAddress.find(address);
    if (entry != m_byAddress.end() && --entry->second == 0) m_byAddress.erase(entry);
}

size_t ConnectionCounter::served() const {
    qiv::MutexLock lock(m_mutex);
    return m_served;
}

}  // namespace tolkmaps::service
