/*
 * Spreads a batch of indexed tasks over a thread pool in which each worker repeatedly takes the
 * next free index under the mutex. The last worker to finish signals `m_finished`, which `wait`
 * blocks on before rethrowing the first failure. With one thread there is no pool, and `start`
 * runs the whole batch itself before returning.
 */
#include "BatchRunner.h"

#include <thread>
#include <utility>

namespace tolkmaps::tiler {

unsigned BatchRunner::threadsFor(unsigned requested) {
    if (requested > 0) return requested;
    // hardware_concurrency may report 0 when the count is unknown; one thread is used then.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

BatchRunner::BatchRunner(unsigned threads) : m_size(threadsFor(threads)) {
    if (m_size > 1) m_pool = std::make_unique<qiv::ThreadPool>(m_size);
}

BatchRunner::~BatchRunner() = default;

void BatchRunner::start(size_t count, Task task) {
    m_task = std::move(task);
    {
        qiv::MutexLock lock(m_mutex);
        m_count = count;
        m_next = 0;
        m_failure = nullptr;
        // The count of workers that will enter runTasks, each of which decrements it once on
        // leaving; this is how `wait` knows the batch is over.
        m_busyWorkers = m_pool ? m_size : 1;
    }
    // With no pool, the whole batch runs here on the caller, and `wait` then finds no busy worker.
    if (!m_pool) return runTasks(0);
    for (unsigned worker = 0; worker < m_size; ++worker) m_pool->enqueue([this, worker] { runTasks(worker); });
}

void BatchRunner::wait() {
    std::exception_ptr failure;
    {
        qiv::MutexLock lock(m_mutex);
        while (m_busyWorkers > 0) lock.wait(m_finished);
        // The failure is taken and cleared so that the next batch starts without it; it is
        // rethrown after the lock is released.
        failure = std::exchange(m_failure, nullptr);
    }
    m_task = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void BatchRunner::run(size_t count, Task task) {
    start(count, std::move(task));
    wait();
}

// Takes tasks of the batch until none is left, then leaves it.
void BatchRunner::runTasks(unsigned worker) {
    for (;;) {
        size_t index = 0;
        {
            qiv::MutexLock lock(m_mutex);
            if (m_next >= m_count) break;
            index = m_next++;
        }
        try {
            m_task(index, worker);
        } catch (...) {
            qiv::MutexLock lock(m_mutex);
            // Only the first exception is kept, and moving `m_next` to `m_count` stops new tasks
            // from starting. Tasks already running on other workers still finish.
            if (!m_failure) m_failure = std::current_exception();
            m_next = m_count;
        }
    }
    bool last = false;
    {
        qiv::MutexLock lock(m_mutex);
        last = --m_busyWorkers == 0;
    }
    if (last) m_finished.notify_all();
}

}  // namespace tolkmaps::tiler
