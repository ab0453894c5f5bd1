#ifndef TOLKMAPS_TESTS_REDISSERVERFIXTURE_H
#define TOLKMAPS_TESTS_REDISSERVERFIXTURE_H

#include "ScratchDirectory.h"

#include <sys/types.h>

#include <string>

// A real redis-server for a test, on a free loopback port, keeping nothing
// on disk, in a scratch folder. The constructor returns once it answers
// PING; the destructor stops it. stop() and start() take it away and bring
// it back on the same port. Throws std::runtime_error when it does not come
// up.
class RedisServerFixture {
public:
    RedisServerFixture();
    ~RedisServerFixture();
    RedisServerFixture(const RedisServerFixture&) = delete;
    RedisServerFixture& operator=(const RedisServerFixture&) = delete;

    int port() const { return m_port; }
    // "redis://127.0.0.1:PORT"
    std::string url() const;

    void start();
    void stop();

private:
    bool answersPing() const;

    ScratchDirectory m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

#endif
