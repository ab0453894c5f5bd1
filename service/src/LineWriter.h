#ifndef TOLKMAPS_SERVICE_LINEWRITER_H
#define TOLKMAPS_SERVICE_LINEWRITER_H

#include "Mutex.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <string>
#include <thread>

namespace tolkmaps::service {

// Writes lines to a file descriptor on a thread of its own, so that no
// caller ever waits for the descriptor: an output that takes nothing (a pipe
// nobody reads) stalls only that thread. At most kMostQueuedBytes of lines
// wait; a line beyond that is dropped and counted, and once the output has
// taken what was waiting, a line reports how many were dropped. The
// destructor gives the output kStopWait to take what waits and then drops
// the rest, so that stopping never hangs on the output. The descriptor is
// not closed and must stay open while the writer lives.
class LineWriter {
public:
    static constexpr size_t kMostQueuedBytes = 256 * 1024;
    static constexpr std::chrono::milliseconds kStopWait{1000};

    explicit LineWriter(int fd);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Queues one line, which must end with '\n'; never waits for the output.
    // Any thread may call it.
    void write(const std::string& line);

private:
    void run();
    // The queued lines, and the report of drops once nothing else waits;
    // empty when the writer stops with nothing to write.
    std::string nextBatch();
    // Writes all of `bytes` unless stopping has waited kStopWait for the
    // output; answers whether all were written.
    bool writeOut(const std::string& bytes);
    bool stopExpired();

    const int m_fd;
    // Guards the queue, the drop count and the stop request. Taken alone;
    // never held while writing.
    qiv::Mutex m_mutex;
    std::condition_variable m_queued;
    std::string m_queue TM_GUARDED_BY(m_mutex);
    size_t m_dropped TM_GUARDED_BY(m_mutex) = 0;
    bool m_stopping TM_GUARDED_BY(m_mutex) = false;
    std::chrono::steady_clock::time_point m_stopDeadline TM_GUARDED_BY(m_mutex);
    std::thread m_thread;
};

}  // namespace tolkmaps::service

#endif
