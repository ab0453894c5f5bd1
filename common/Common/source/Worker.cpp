#include "Worker.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "Mutex.h"
#include "ThreadPool.h"

namespace qiv {

namespace {

// Nice levels below the starting thread's for background threads, the usual
// step for background work; 19 is the lowest level there is.
constexpr int kBackgroundNiceStep = 10;
constexpr int kLowestNice = 19;

// Lowers the calling thread's scheduling priority (on Linux a nice level is
// the thread's own). Best effort: a thread that cannot lower it runs on as
// it is.
void lowerOwnPriority() {
#ifdef __linux__
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno != 0) return;
    setpriority(PRIO_PROCESS, thread, std::min(nice + kBackgroundNiceStep, kLowestNice));
#endif
}

}  // namespace

void Worker::operator()() {
    if (m_pool->m_priority == ThreadPriority::kBackground) lowerOwnPriority();
    for (;;) {
        std::function<void()> task;
        {
            MutexLock lock(m_pool->m_queueMutex);
            // The stop flag is checked before the queue, so nothing new starts
            // once destruction has begun.
            while (!m_pool->m_stop && m_pool->m_tasks.empty()) lock.wait(m_pool->m_condition);
            if (m_pool->m_stop) return;
            task = std::move(m_pool->m_tasks.front());
            m_pool->m_tasks.pop_front();
        }
        task();
    }
}

} // namespace qiv
