#ifndef TOLKMAPS_COMMON_MUTEX_H
#define TOLKMAPS_COMMON_MUTEX_H

#include <condition_variable>
#include <mutex>

#include "ThreadSafety.h"

namespace qiv {

// A mutex the thread-safety analysis knows as a lock, so that members marked
// TM_GUARDED_BY(it) are checked at every access. The order in which the kit's
// locks nest is listed in docs/ARCHITECTURE.md.
class TM_CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() TM_ACQUIRE() { m_mutex.lock(); }
    void unlock() TM_RELEASE() { m_mutex.unlock(); }
    bool try_lock() TM_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

private:
    friend class MutexLock;
    std::mutex m_mutex;
};

// Holds a Mutex for its scope. `wait` releases it while blocked on a
// condition variable and holds it again when it returns.
class TM_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) TM_ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    ~MutexLock() TM_RELEASE() {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void wait(std::condition_variable& condition) { condition.wait(m_lock); }

private:
    std::unique_lock<std::mutex> m_lock;
};

} // namespace qiv

#endif
