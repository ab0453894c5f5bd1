#ifndef TOLKMAPS_SERVICE_NONCEWINDOW_H
#define TOLKMAPS_SERVICE_NONCEWINDOW_H

#include "Mutex.h"
#include "NonceStore.h"

#include <map>
#include <string>
#include <utility>

namespace tolkmaps::service {

// The nonce store of one process, in memory, held to a byte budget. Entries
// older than the window are forgotten: a request that old is refused for its
// timestamp anyway. A live entry is never dropped to make room: while the
// budget is spent, record() answers Unavailable (the login is refused with
// 503) until entries leave the window.
class NonceWindow : public NonceStore {
public:
    static constexpr size_t kDefaultBudgetBytes = 64u << 20;

    explicit NonceWindow(long windowSeconds, size_t budgetBytes = kDefaultBudgetBytes)
        : NonceStore(windowSeconds), m_budgetBytes(budgetBytes) {}

    using NonceStore::record;
    Outcome record(const NonceClaim& claim, time_t now) override;
    void release(const NonceClaim& claim) override;
    // Records the pair; false when it was recorded before (a replay) or
    // there is no room.
    bool remember(const std::string& consumerKey, const std::string& nonce, time_t timestamp, time_t now);
    size_t size() const;
    // The memory the entries are charged, bookkeeping included.
    size_t bytes() const;

private:
    using Pair = std::pair<std::string, std::string>;
    struct Entry {
        std::string token;
        time_t timestamp;
    };

    void forgetBefore(time_t oldest) TM_REQUIRES(m_mutex);
    void forget(std::map<Pair, Entry>::iterator entry) TM_REQUIRES(m_mutex);
    // What one entry costs: its strings, twice the pair (the index keeps a
    // copy), and the nodes of both maps.
    static size_t entryBytes(const Pair& pair, const Entry& entry);

    const size_t m_budgetBytes;
    // Guards the nonces seen. Taken alone.
    mutable qiv::Mutex m_mutex;
    std::map<Pair, Entry> m_seen TM_GUARDED_BY(m_mutex);
    std::multimap<time_t, Pair> m_byTime TM_GUARDED_BY(m_mutex);
    size_t m_bytes TM_GUARDED_BY(m_mutex) = 0;
};

}  // namespace tolkmaps::service

#endif
