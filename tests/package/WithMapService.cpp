// tolkmaps-with-service STORE -- COMMAND [ARGUMENTS...]
//
// Runs COMMAND against the real map service serving the tile store STORE on
// a free loopback port with a fresh certificate authority and one account,
// the way the tests start it: TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY,
// TOLKMAPS_CONSUMER_SECRET and TOLKMAPS_CA_FILE name it to the command. Ends
// with the command's exit status (128 + signal when a signal ended it), 2
// on wrong arguments, 1 when the service or the command could not start.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "StoreService.h"

extern char** environ;

namespace {

void nameService(const StoreService& service) {
    setenv("TOLKMAPS_CONFIG_HOST", service.host().c_str(), 1);
    setenv("TOLKMAPS_CONSUMER_KEY", service.account().consumerKey.c_str(), 1);
    setenv("TOLKMAPS_CONSUMER_SECRET", service.account().consumerSecret.c_str(), 1);
    setenv("TOLKMAPS_CA_FILE", service.caFile().c_str(), 1);
}

int run(char** command) {
    pid_t pid = -1;
    if (posix_spawnp(&pid, command[0], nullptr, nullptr, command, environ) != 0) {
        std::fprintf(stderr, "tolkmaps-with-service: cannot start %s\n", command[0]);
        return 1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: tolkmaps-with-service STORE -- COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    try {
        StoreService service(argv[1]);
        nameService(service);
        return run(argv + 3);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tolkmaps-with-service: %s\n", error.what());
        return 1;
    }
}
