#include "LineWriter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace tolkmaps::service {

namespace {
// How often a write waiting for the output looks whether it should stop.
const int kPollMilliseconds = 100;
}  // namespace

LineWriter::LineWriter(int fd) : m_fd(fd), m_thread([this] { run(); }) {}

LineWriter::~LineWriter() {
    {
        qiv::MutexLock lock(m_mutex);
        m_stopping = true;
        m_stopDeadline = std::chrono::steady_clock::now() + kStopWait;
    }
    m_queued.notify_one();
    m_thread.join();
}

void LineWriter::write(const std::string& line) {
    {
        qiv::MutexLock lock(m_mutex);
        if (m_queue.size() + line.size() > kMostQueuedBytes) {
            ++m_dropped;
            return;
        }
        m_queue += line;
    }
    m_queued.notify_one();
}

void LineWriter::run() {
    for (;;) {
        const std::string batch = nextBatch();
        if (batch.empty() || !writeOut(batch)) return;
    }
}

std::string LineWriter::nextBatch() {
    qiv::MutexLock lock(m_mutex);
    while (m_queue.empty() && m_dropped == 0 && !m_stopping) lock.wait(m_queued);
    std::string batch;
    batch.swap(m_queue);
    if (m_dropped > 0) {
        batch += "-- " + std::to_string(m_dropped) + " lines dropped: the output did not take them in time\n";
        m_dropped = 0;
    }
    return batch;
}

bool LineWriter::stopExpired() {
    qiv::MutexLock lock(m_mutex);
    return m_stopping && std::chrono::steady_clock::now() >= m_stopDeadline;
}

// Writes go out only when poll says the output has room, and at most
// PIPE_BUF bytes at a time, which a pipe with room takes without waiting.
bool LineWriter::writeOut(const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        if (stopExpired()) return false;
        pollfd output{m_fd, POLLOUT, 0};
        if (poll(&output, 1, kPollMilliseconds) <= 0) continue;
        if (output.revents & (POLLERR | POLLNVAL)) return false;
        const size_t piece = std::min<size_t>(PIPE_BUF, bytes.size() - written);
        const ssize_t done = ::write(m_fd, bytes.data() + written, piece);
        if (done < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (done > 0) written += static_cast<size_t>(done);
    }
    return true;
}

}  // namespace tolkmaps::service
