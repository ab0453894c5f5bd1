/*
 * Manages the pool's threads: the constructor starts one Worker thread per requested thread,
 * enqueue pushes tasks at the queue front under m_queueMutex and wakes one worker, and stopAndJoin
 * sets the stop flag under the same lock before joining every thread.
 */
#include "ThreadPool.h"

#include "Worker.h"

namespace qiv {

ThreadPool::ThreadPool(unsigned threads, ThreadPriority priority)
    : m_priority(priority), m_stop(false) {
    m_workers.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i) m_workers.emplace_back(Worker(this));
    } catch (...) {
        // A constructor that throws never runs the destructor, so the threads already started are
        // stopped and joined here; destroying them while joinable would call std::terminate.
        stopAndJoin();
        throw;
    }
}

ThreadPool::~ThreadPool() { stopAndJoin(); }

void ThreadPool::enqueue(std::function<void()> task) {
    {
        MutexLock lock(m_queueMutex);
        m_tasks.push_front(std::move(task));
    }
    // Notifying after the lock is released lets the woken worker take the mutex at once.
    m_condition.notify_one();
}

bool ThreadPool::isStopping() {
    MutexLock lock(m_queueMutex);
    return m_stop;
}

void ThreadPool::stopAndJoin() {
    {
        MutexLock lock(m_queueMutex);
        m_stop = true;
    }
    m_condition.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

} // namespace qiv
