/*
 * Keeps accepted logins' (consumer key, nonce) pairs in process memory. m_seen maps each pair to
 * its claim's token and timestamp, and m_byTime holds the same pairs ordered by timestamp, so
 * expired pairs are dropped from its front. A running byte estimate is added on insert and
 * subtracted on removal, and keeps the store within its budget. Every public call locks m_mutex,
 * remember through record.
 */
#include "NonceWindow.h"

namespace tolkmaps::service {

namespace {
// A red-black tree node's links and colour, plus the allocator's header.
const size_t kTreeNodeBytes = 48;
}  // namespace

// Removal subtracts this same value, so it must come out the same each time. Each pair is counted
// twice, once per map, and each map adds a tree node.
size_t NonceWindow::entryBytes(const Pair& pair, const Entry& entry) {
    const size_t strings = 2 * (sizeof(Pair) + pair.first.size() + pair.second.size()) + sizeof(Entry) +
                           entry.token.size() + sizeof(time_t);
    return strings + 2 * kTreeNodeBytes;
}

NonceStore::Outcome NonceWindow::record(const NonceClaim& claim, time_t now) {
    qiv::MutexLock lock(m_mutex);
    // Expiry runs only when a claim is recorded; a pair whose timestamp is exactly now minus the
    // window is kept.
    forgetBefore(now - windowSeconds());
    Pair pair(claim.consumerKey, claim.nonce);
    auto found = m_seen.find(pair);
    // The same token means this very claim writing again, so it is New again without using more
    // budget.
    if (found != m_seen.end()) return found->second.token == claim.token ? Outcome::New : Outcome::Replayed;
    Entry entry{claim.token, claim.timestamp};
    const size_t bytes = entryBytes(pair, entry);
    // A full budget answers Unavailable rather than evict pairs still inside the window.
    if (m_bytes + bytes > m_budgetBytes) return Outcome::Unavailable;
    m_byTime.emplace(claim.timestamp, pair);
    m_seen.emplace(std::move(pair), std::move(entry));
    m_bytes += bytes;
    return Outcome::New;
}

void NonceWindow::release(const NonceClaim& claim) {
    qiv::MutexLock lock(m_mutex);
    auto found = m_seen.find(Pair(claim.consumerKey, claim.nonce));
    if (found != m_seen.end() && found->second.token == claim.token) forget(found);
}

bool NonceWindow::remember(const std::string& consumerKey, const std::string& nonce, time_t timestamp,
                           time_t now) {
    return record(consumerKey, nonce, timestamp, now) == Outcome::New;
}

void NonceWindow::forget(std::map<Pair, Entry>::iterator entry) {
    // Several pairs can share a timestamp, so the matching one is searched for within that
    // timestamp's range.
    auto [first, last] = m_byTime.equal_range(entry->second.timestamp);
    for (auto it = first; it != last; ++it) {
        if (it->second == entry->first) {
            m_byTime.erase(it);
            break;
        }
    }
    m_bytes -= entryBytes(entry->first, entry->second);
    m_seen.erase(entry);
}

void NonceWindow::forgetBefore(time_t oldest) {
    auto end = m_byTime.lower_bound(oldest);
    for (auto it = m_byTime.begin(); it != end; ++it) {
        auto entry = m_seen.find(it->second);
        m_bytes -= entryBytes(entry->first, entry->second);
        m_seen.erase(entry);
    }
    m_byTime.erase(m_byTime.begin(), end);
}

size_t NonceWindow::size() const {
    qiv::MutexLock lock(m_mutex);
    return m_seen.size();
}

size_t NonceWindow::bytes() const {
    qiv::MutexLock lock(m_mutex);
    return m_bytes;
}

}  // namespace tolkmaps::service
