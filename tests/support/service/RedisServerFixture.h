#ifndef TOLKMAPS_TESTS_REDISSERVERFIXTURE_H
#define TOLKMAPS_TESTS_REDISSERVERFIXTURE_H

#include "ScratchDirectory.h"

#include <sys/types.h>

#include <string>

// A real redis-server for a test, on a free loopback port, configured as the
// service wants it run: its writes logged to an append-only file in a
// scratch folder (synced every second, so that a restart keeps them), and a
// memory cap that refuses writes rather than evicting keys. The constructor
// returns once it answers PING; the destructor stops it. stop() and start()
// take it away and bring it back on the same port with its data; pause()
// and resume() freeze and thaw the process. Throws std::runtime_error when
// it does not come up.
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
    void pause();
    void resume();
    // The reply of redis-cli to a command, e.g. "CONFIG SET maxmemory 2mb".
    std::string command(const std::string& arguments) const;

private:
    bool answersPing() const;

    ScratchDirectory m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

#endif
