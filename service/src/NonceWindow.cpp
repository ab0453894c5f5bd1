#include "NonceWindow.h"

namespace tolkmaps::service {

NonceStore::Outcome NonceWindow::record(const std::string& consumerKey, const std::string& nonce,
                                        time_t timestamp, time_t now) {
    return remember(consumerKey, nonce, timestamp, now) ? Outcome::New : Outcome::Replayed;
}

bool NonceWindow::remember(const std::string& consumerKey, const std::string& nonce,
                           time_t timestamp, time_t now) {
    qiv::MutexLock lock(m_mutex);
    forgetBefore(now - windowSeconds());
    auto entry = std::make_pair(consumerKey, nonce);
    if (!m_seen.insert(entry).second) return false;
    m_byTime.emplace(timestamp, entry);
    return true;
}

void NonceWindow::forgetBefore(time_t oldest) {
    auto end = m_byTime.lower_bound(oldest);
    for (auto it = m_byTime.begin(); it != end; ++it) m_seen.erase(it->second);
    m_byTime.erase(m_byTime.begin(), end);
}

size_t NonceWindow::size() const {
    qiv::MutexLock lock(m_mutex);
    return m_seen.size();
}

}  // namespace tolkmaps::service
