#ifndef TOLKMAPS_COMMON_THREADPOOL_H
#define TOLKMAPS_COMMON_THREADPOOL_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "Mutex.h"

namespace qiv {

class Worker;

// How a pool's threads share the cores with the drawing thread.
enum class ThreadPriority {
    // As the thread that made the pool.
    kNormal,
    // Lower: work that frames wait for less than for the frame itself (label
    // atlases, tile fetching) yields the cores to the drawing thread while it
    // needs them and runs in the time between frames.
    kBackground,
};

// A fixed set of threads that run queued tasks newest first: `enqueue` puts
// a task at the front and the workers take from the front. Destruction lets
// running tasks finish and drops every task still queued. Tasks must not throw.
class ThreadPool {
public:
    // Starts `threads` workers at once; zero is allowed (tasks then wait
    // forever and are dropped at destruction). Throws std::system_error when
    // a thread cannot be started, after stopping the ones already running.
    explicit ThreadPool(unsigned threads, ThreadPriority priority = ThreadPriority::kNormal);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Any thread. Queues `task` in front of the waiting ones and wakes one worker.
    void enqueue(std::function<void()> task);
    // Any thread: whether destruction has begun, so that tasks queued from
    // now on never run and a long task may end early.
    bool isStopping();

private:
    friend class Worker;

    void stopAndJoin();

    const ThreadPriority m_priority;
    std::vector<std::thread> m_workers;
    // Guards the queue and the stop flag. Innermost: enqueue may run under any other
    // lock; no task runs under it.
    Mutex m_queueMutex;
    std::deque<std::function<void()>> m_tasks TM_GUARDED_BY(m_queueMutex);
    std::condition_variable m_condition;
    bool m_stop TM_GUARDED_BY(m_queueMutex);
};

} // namespace qiv

#endif
