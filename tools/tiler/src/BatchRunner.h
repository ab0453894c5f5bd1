#ifndef TOLKMAPS_TILER_BATCHRUNNER_H
#define TOLKMAPS_TILER_BATCHRUNNER_H

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "Mutex.h"
#include "ThreadPool.h"

namespace tolkmaps::tiler {

// Runs one batch of numbered tasks at a time on a fixed set of threads,
// while the caller goes on (reading the next batch). Each thread is a
// "worker" with a number, and runs one task at a time, so per-worker state
// needs no lock. With one thread the batch runs on the caller, inside
// `start`. Start and wait from one thread only.
class BatchRunner {
public:
    using Task = std::function<void(size_t index, unsigned worker)>;

    // `threads` 0: one per core.
    explicit BatchRunner(unsigned threads);
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    // The number of workers (0 to size() - 1).
    unsigned size() const { return m_size; }
    // Starts tasks 0 to count - 1; the batch before must have been waited for.
    void start(size_t count, Task task);
    // Blocks until every task of the batch is done and every worker has left
    // it; rethrows the first exception a task threw.
    void wait();
    // start and wait.
    void run(size_t count, Task task);

    // The number of threads for `requested` (0: one per core).
    static unsigned threadsFor(unsigned requested);

private:
    void runTasks(unsigned worker);

    const unsigned m_size;
    std::unique_ptr<qiv::ThreadPool> m_pool;  // none with one thread
    // The batch's task, set by `start` before the workers are woken and
    // cleared by `wait` after they have left, so they read it without the lock.
    Task m_task;
    qiv::Mutex m_mutex;
    std::condition_variable m_finished;
    size_t m_count TM_GUARDED_BY(m_mutex) = 0;
    size_t m_next TM_GUARDED_BY(m_mutex) = 0;
    unsigned m_busyWorkers TM_GUARDED_BY(m_mutex) = 0;
    std::exception_ptr m_failure TM_GUARDED_BY(m_mutex);
};

}  // namespace tolkmaps::tiler

#endif
