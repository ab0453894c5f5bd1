/*
 * Runs a real redis-server child process for tests and controls its lifetime. The constructor
 * takes a free loopback port, and start() spawns the server on it, with output going to a log in
 * the scratch folder. start() then polls a raw PING until the server answers. stop() ends the
 * process with SIGTERM, or SIGKILL after ten seconds, and reaps it. m_pid > 0 marks a running
 * server, so start() and stop() each do nothing when called twice. command() shells out to
 * redis-cli on the same port.
 */
#include "RedisServerFixture.h"

#include "MapServiceFixture.h"
#include "WaitFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <stdexcept>
#include <vector>

extern char** environ;

RedisServerFixture::RedisServerFixture() : m_port(MapServiceFixture::freeLoopbackPort()) { start(); }

RedisServerFixture::~RedisServerFixture() { stop(); }

std::string RedisServerFixture::url() const { return "redis://127.0.0.1:" + std::to_string(m_port); }

void RedisServerFixture::start() {
    if (m_pid > 0) return;
    // An empty "--save" value turns off snapshots, leaving the append-only file as the only
    // persistence; the data directory is the scratch folder, so a later start() on the same port
    // finds the same data.
    std::vector<std::string> arguments{"redis-server", "--bind",       "127.0.0.1", "--port",
                                       std::to_string(m_port), "--save", "", "--appendonly", "yes", "--appendfsync", "everysec",
                                       "--maxmemory", "64mb", "--maxmemory-policy", "noeviction",
                                       "--dir", m_folder.path(), "--daemonize", "no"};
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, so that vector must stay alive until
    // posix_spawnp has returned.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = m_folder.file("redis.log");
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int failed = posix_spawnp(&m_pid, "redis-server", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        m_pid = -1;
        throw std::runtime_error("cannot start redis-server");
    }
    // Checks every 20 ms for up to 10 s; a server that never answers is stopped before the throw,
    // so no child outlives the failure.
    if (!waitFor([this] { return answersPing(); }, std::chrono::seconds(10), std::chrono::milliseconds(20))) {
        stop();
        throw std::runtime_error("redis-server did not answer within 10 s");
    }
}

void RedisServerFixture::stop() {
    if (m_pid <= 0) return;
    // A process frozen by pause() does not act on SIGTERM until it is continued, so SIGCONT goes
    // first.
    kill(m_pid, SIGCONT);
    kill(m_pid, SIGTERM);
    // waitpid with WNOHANG both tests for exit and reaps the child, so no zombie is left behind.
    const bool ended = waitFor([this] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; },
                               std::chrono::seconds(10), std::chrono::milliseconds(20));
    if (!ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

void RedisServerFixture::pause() { kill(m_pid, SIGSTOP); }

void RedisServerFixture::resume() { kill(m_pid, SIGCONT); }

std::string RedisServerFixture::command(const std::string& arguments) const {
    const std::string line = "redis-cli -p " + std::to_string(m_port) + " " + arguments;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run redis-cli");
    std::string reply;
    char chunk[256];
    size_t read;
    while ((read = fread(chunk, 1, sizeof chunk, pipe)) > 0) reply.append(chunk, read);
    pclose(pipe);
    return reply;
}

bool RedisServerFixture::answersPing() const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The one-second receive timeout keeps a frozen or silent server from blocking the read;
    // waitFor then simply tries again.
    timeval timeout{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char reply[8] = {};
    // Sends PING as an inline command and compares only the first five reply bytes with "+PONG"; a
    // failed connect, short write or short read each count as no answer.
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          write(fd, "PING\r\n", 6) == 6 && read(fd, reply, 5) == 5 &&
                          std::string(reply, 5) == "+PONG";
    close(fd);
    return answered;
}
