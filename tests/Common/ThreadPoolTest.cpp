/*
 * Checks the thread pool's run order, shutdown and thread priority only through what the tasks
 * leave behind. RunLog collects task names under a mutex, so workers can write to it and the test
 * thread can read it back. Most tests keep the single worker busy with a task that waits on a
 * promise, so that later tasks pile up in the queue. Shared pointer use counts show whether a
 * queued task was destroyed. On Linux, nice levels read from inside a task show the priority of
 * the worker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "ThreadPool.h"

using qiv::ThreadPool;

namespace {

// Records the names of the tasks that ran, in order.
class RunLog {
public:
    // The closure captures `this`, so the RunLog must outlive every task made from it; it takes
    // the lock because it runs on a worker thread.
    std::function<void()> task(const std::string& name) {
        return [this, name] {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_names.push_back(name);
        };
    }
    // Returns a copy taken under the lock, so the caller compares a fixed list rather than one a
    // worker may still be changing.
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

} // namespace

TEST(ThreadPoolTest, WaitingTasksRunNewestFirst) {
    RunLog log;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> done;
    {
        ThreadPool pool(1);
        // This task holds the only worker until `gate` opens, so the tasks enqueued after it wait
        // in the queue.
        pool.enqueue([&] {
            started.set_value();
            gate.wait();
        });
        // Waiting here makes sure the worker is already inside the first task before anything else
        // is queued.
        started.get_future().wait();
        // `done` is queued before A, B and C, so with newest-first order it runs last (C, B, A,
        // done); waiting on it means all three have run before the pool is destroyed.
        pool.enqueue([&] { done.set_value(); });
        for (const char* name : {"A", "B", "C"}) pool.enqueue(log.task(name));
        release.set_value();
        done.get_future().wait();
    }
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), log.names());
}

TEST(ThreadPoolTest, PoolWithoutThreadsKeepsTasksAndDropsThemUnrun) {
    // The count is 2 while a copy of the task exists (the test plus the lambda's capture) and
    // falls back to 1 once the task is destroyed.
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        ThreadPool pool(0);
        pool.enqueue([token, &ran] { ran = true; });
        EXPECT_EQ(2, token.use_count());
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(1, token.use_count()) << "the dropped task was destroyed";
}

TEST(ThreadPoolTest, DestructionFinishesTheRunningTaskAndDropsTheQueue) {
    RunLog log;
    std::promise<void> started;
    auto token = std::make_shared<int>(0);
    auto pool = std::make_unique<ThreadPool>(1);
    ThreadPool* raw = pool.get();
    // The task captures a raw pointer because the test resets the unique_ptr; the task spins until
    // destruction has begun and only then submits "late".
    pool->enqueue([&, raw] {
        started.set_value();
        // Runs on until the pool's destruction has begun, then submits a task.
        while (!raw->isStopping()) std::this_thread::yield();
        raw->enqueue(log.task("late"));
        log.task("long")();
    });
    started.get_future().wait();
    EXPECT_FALSE(pool->isStopping());
    pool->enqueue(log.task("queued 1"));
    // `token` shows that the queued task was destroyed, not merely left unrun.
    pool->enqueue([token, &log] { log.task("queued 2")(); });
    // reset returns only after the running task has finished, since "long" is already in the log;
    // "queued 1", "queued 2" and "late" are expected never to run.
    pool.reset();

    EXPECT_EQ((std::vector<std::string>{"long"}), log.names());
    EXPECT_EQ(1, token.use_count());
}

#ifdef __linux__
// The nice level of the calling thread, which on Linux is the thread's own.
int ownNice() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(ThreadPoolTest, BackgroundThreadsYieldToTheThreadThatMadeThem) {
    const int caller = ownNice();
    struct Case {
        qiv::ThreadPriority priority;
        int expected;
    };
    for (const Case& c : {Case{qiv::ThreadPriority::kNormal, caller},
                          Case{qiv::ThreadPriority::kBackground, std::min(caller + 10, 19)}}) {
        std::promise<int> nice;
        ThreadPool pool(1, c.priority);
        // get() blocks until the worker has reported its nice level, which happens before the pool
        // goes out of scope.
        pool.enqueue([&nice] { nice.set_value(ownNice()); });
        EXPECT_EQ(nice.get_future().get(), c.expected);
    }
    EXPECT_EQ(ownNice(), caller) << "the caller's own priority changed";
}
#endif
