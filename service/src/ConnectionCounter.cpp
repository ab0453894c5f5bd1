#include "ConnectionCounter.h"

namespace tolkmaps::service {

ConnectionCounter::Ticket::Ticket(Ticket&& other) noexcept
    : m_counter(other.m_counter), m_address(std::move(other.m_address)), m_admission(other.m_admission) {
    other.m_counter = nullptr;
}

ConnectionCounter::Ticket& ConnectionCounter::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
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

ConnectionCounter::Ticket ConnectionCounter::admit(const std::string& address) {
    qiv::MutexLock lock(m_mutex);
    size_t& fromAddress = m_byAddress[address];
    if (m_served < m_total && fromAddress < m_perAddress) {
        ++m_served;
        ++fromAddress;
        return Ticket(this, address, Admission::Serve);
    }
    if (fromAddress == 0) m_byAddress.erase(address);
    if (m_refused < kMostRefused) {
        ++m_refused;
        return Ticket(this, address, Admission::Refuse);
    }
    return Ticket(nullptr, address, Admission::Drop);
}

void ConnectionCounter::release(const std::string& address, Admission admission) {
    qiv::MutexLock lock(m_mutex);
    if (admission == Admission::Refuse) {
        --m_refused;
        return;
    }
    --m_served;
    auto entry = m_byAddress.find(address);
    if (entry != m_byAddress.end() && --entry->second == 0) m_byAddress.erase(entry);
}

size_t ConnectionCounter::served() const {
    qiv::MutexLock lock(m_mutex);
    return m_served;
}

}  // namespace tolkmaps::service
