#ifndef TOLKMAPS_SERVICE_NONCEWINDOW_H
#define TOLKMAPS_SERVICE_NONCEWINDOW_H

#include "Mutex.h"
#include "NonceStore.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace tolkmaps::service {

// The nonce store of one process, in memory. Entries older than the window
// are forgotten: a request that old is refused for its timestamp anyway.
class NonceWindow : public NonceStore {
public:
    explicit NonceWindow(long windowSeconds) : NonceStore(windowSeconds) {}

    Outcome record(const std::string& consumerKey, const std::string& nonce, time_t timestamp,
                   time_t now) override;
    // Records the pair; false when it was recorded before (a replay).
    bool remember(const std::string& consumerKey, const std::string& nonce, time_t timestamp, time_t now);
    size_t size() const;

private:
    void forgetBefore(time_t oldest) TM_REQUIRES(m_mutex);

    // Guards the nonces seen. Taken alone.
    mutable qiv::Mutex m_mutex;
    std::set<std::pair<std::string, std::string>> m_seen TM_GUARDED_BY(m_mutex);
    std::multimap<time_t, std::pair<std::string, std::string>> m_byTime TM_GUARDED_BY(m_mutex);
};

}  // namespace tolkmaps::service

#endif
