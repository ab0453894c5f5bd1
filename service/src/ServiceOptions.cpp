/*
 * Turns the server's command line into ServiceOptions. parse reads an optional leading add-account
 * word, then flag and value pairs. Each pair goes through a table of setters that convert and
 * range-check the value with the helpers here and then store it. Any argument that cannot be used
 * raises UsageError with a message naming the flag, and the flags the chosen command needs are
 * checked after the loop. effectivePublicHost and effectiveThreads fill in defaults that depend on
 * other options, and usage holds the help text shown to the user.
 */
#include "ServiceOptions.h"

#include <algorithm>
#include <functional>
#include <map>
#include <thread>

namespace tolkmaps::service {

namespace {

// Accepts only text that std::stol consumes completely and whose value lies in lowest to highest
// inclusive. For "12x", stol stops after two characters, so used is 2, not 3, and the value is
// refused; for the flag --port, "70000" is refused by the upper bound.
int toInt(const std::string& flag, const std::string& value, int lowest, int highest) {
    size_t used = 0;
    long number = 0;
    try {
        number = std::stol(value, &used);
    } catch (const std::exception&) {
        // Zeroing used turns any conversion failure into a failed check below, including text that
        // is no number and a number too large for long.
        used = 0;
    }
    // The range is checked on the long before it is narrowed, so the int cast below always keeps
    // the value exactly.
    if (used != value.size() || value.empty() || number < lowest || number > highest)
        throw UsageError(flag + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + value + "'");
    return static_cast<int>(number);
}

// Accepts any fully consumed number that is not negative. Writing the test as !(number >= 0) also
// refuses NaN, which compares false with everything, so "nan" fails while "1.5" gives one and a
// half hours.
double toHours(const std::string& flag, const std::string& value) {
    size_t used = 0;
    // Starting at -1 means a failed conversion would fail the sign test even if the used check did
    // not.
    double number = -1;
    try {
        number = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || !(number >= 0))
        throw UsageError(flag + " needs a number of hours, not '" + value + "'");
    return number;
}

// A duration given in seconds, fractions allowed: more than 0, at most an hour.
ConnectionLimits::Duration toDuration(const std::string& flag, const std::string& value) {
    size_t used = 0;
    double seconds = -1;
    try {
        seconds = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The same NaN-refusing form of the test keeps the seconds between 0.001 and 3600.
    if (used != value.size() || !(seconds >= 0.001 && seconds <= 3600))
        throw UsageError(flag + " needs a number of seconds from 0.001 to 3600, not '" + value + "'");
    // The seconds are multiplied by 1000 and truncated to a whole count before becoming a
    // Duration. So 2.5 gives 2500 and 0.0015 gives 1; the 0.001 floor keeps the count above zero.
    return ConnectionLimits::Duration(static_cast<long>(seconds * 1000));
}

// Wraps RedisAddress::parse so that an address it cannot read becomes a UsageError naming the
// flag.
RedisAddress toRedisAddress(const std::string& flag, const std::string& value) {
    std::optional<RedisAddress> address = RedisAddress::parse(value);
    if (!address) throw UsageError(flag + " needs redis://HOST:PORT, not '" + value + "'");
    return *address;
}

}  // namespace

ServiceOptions ServiceOptions::parse(const std::vector<std::string>& arguments) {
    ServiceOptions options;
    size_t first = 0;
    // add-account is recognized only as the very first argument; anywhere else it is reported as
    // an unknown argument.
    if (!arguments.empty() && arguments[0] == "add-account") {
        options.command = Command::AddAccount;
        first = 1;
    }
    using Setter = std::function<void(const std::string&, const std::string&)>;
    // Each setter is given the flag's own name, for its error message, and the value. The lambdas
    // capture options by reference, so the table is used only within this call. A flag given twice
    // keeps its later value.
    const std::map<std::string, Setter> setters{
        {"--listen", [&](const std::string&, const std::string& v) { options.listenHost = v; }},
        {"--port", [&](const std::string& f, const std::string& v) { options.port = toInt(f, v, 1, 65535); }},
        {"--store", [&](const std::string&, const std::string& v) { options.storePath = v; }},
        {"--accounts", [&](const std::string&, const std::string& v) { options.accountsPath = v; }},
        {"--state", [&](const std::string&, const std::string& v) { options.stateDir = v; }},
        {"--threads", [&](const std::string& f, const std::string& v) { options.threads = toInt(f, v, 1, 1024); }},
        {"--public-host", [&](const std::string&, const std::string& v) { options.publicHost = v; }},
        {"--quad-num", [&](const std::string& f, const std::string& v) { options.quadNum = toInt(f, v, 1, 256); }},
        {"--auth-cycle", [&](const std::string& f, const std::string& v) { options.authCycleHours = toHours(f, v); }},
        {"--nonce-window", [&](const std::string& f, const std::string& v) { options.nonceWindowSeconds = toInt(f, v, 1, 86400); }},
        {"--gzip-level", [&](const std::string& f, const std::string& v) { options.gzipLevel = toInt(f, v, 1, 9); }},
        {"--tile-cache", [&](const std::string& f, const std::string& v) { options.tileCacheMiB = toInt(f, v, 0, 1 << 20); }},
        {"--service-id", [&](const std::string&, const std::string& v) { options.serviceId = v; }},
        {"--division", [&](const std::string& f, const std::string& v) { options.division = toInt(f, v, 0, 999999); }},
        {"--cache", [&](const std::string& f, const std::string& v) { options.cacheMiB = toInt(f, v, 0, 1 << 20); }},
        {"--nonce-store", [&](const std::string& f, const std::string& v) { options.nonceStore = toRedisAddress(f, v); }},
        {"--nonce-memory", [&](const std::string& f, const std::string& v) { options.nonceMemoryMiB = toInt(f, v, 1, 1 << 20); }},
        {"--login-wait", [&](const std::string& f, const std::string& v) { options.loginWaitMs = toInt(f, v, 10, 60000); }},
        {"--max-connections", [&](const std::string& f, const std::string& v) { options.limits.connections = toInt(f, v, 1, 1 << 20); }},
        {"--max-connections-per-address", [&](const std::string& f, const std::string& v) { options.limits.connectionsPerAddress = toInt(f, v, 1, 1 << 20); }},
        {"--ipv4-prefix", [&](const std::string& f, const std::string& v) { options.limits.ipv4PrefixBits = toInt(f, v, 8, 32); }},
        {"--ipv6-prefix", [&](const std::string& f, const std::string& v) { options.limits.ipv6PrefixBits = toInt(f, v, 16, 128); }},
        {"--handshake-timeout", [&](const std::string& f, const std::string& v) { options.limits.handshake = toDuration(f, v); }},
        {"--header-timeout", [&](const std::string& f, const std::string& v) { options.limits.header = toDuration(f, v); }},
        {"--body-timeout", [&](const std::string& f, const std::string& v) { options.limits.body = toDuration(f, v); }},
        {"--idle-timeout", [&](const std::string& f, const std::string& v) { options.limits.idle = toDuration(f, v); }},
        {"--write-timeout", [&](const std::string& f, const std::string& v) { options.limits.write = toDuration(f, v); }},
        {"--max-target-bytes", [&](const std::string& f, const std::string& v) { options.limits.targetBytes = toInt(f, v, 64, 1 << 20); }},
        {"--max-header-bytes", [&](const std::string& f, const std::string& v) { options.limits.headerBytes = toInt(f, v, 64, 1 << 20); }},
    };
    // Arguments are taken in flag and value pairs, so i advances twice for each flag. The word
    // after a flag is always its value, even when it looks like a flag: "--store --port" sets the
    // store path to "--port".
    for (size_t i = first; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Help returns as soon as it is met and skips the required-flag checks. Flags before it
        // are still parsed, so they can already have thrown.
        if (flag == "--help" || flag == "-h") {
            options.command = Command::Help;
            return options;
        }
        auto setter = setters.find(flag);
        if (setter == setters.end()) throw UsageError("unknown argument '" + flag + "'");
        // A flag that is the last argument, with nothing after it, is refused instead of reading
        // past the end of the vector.
        if (i + 1 >= arguments.size()) throw UsageError(flag + " needs a value");
        setter->second(flag, arguments[++i]);
    }
    // Both Serve and AddAccount need the accounts file; Help has already returned before this
    // point.
    if (options.accountsPath.empty()) throw UsageError("--accounts is required");
    // Only serving needs a store, and only add-account needs a service id.
    if (options.command == Command::Serve && options.storePath.empty())
        throw UsageError("--store is required");
    if (options.command == Command::AddAccount && options.serviceId.empty())
        throw UsageError("--service-id is required");
    return options;
}

// An explicit --public-host is used as given, with or without a port. Otherwise a wildcard or
// empty listen address becomes localhost, because a wildcard names no single host that a client
// could use.
std::string ServiceOptions::effectivePublicHost() const {
    if (!publicHost.empty()) return publicHost;
    bool anyAddress = listenHost == "0.0.0.0" || listenHost == "::" || listenHost.empty();
    std::string host = anyAddress ? "localhost" : listenHost;
    // A host containing a colon is taken as IPv6 and put in brackets, so the appended port is not
    // read as part of the address. For example, listening on ::1 at port 8443 gives [::1]:8443.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return host + ":" + std::to_string(port);
}

// threads stays 0 only when --threads was not given, since parse refuses values below 1.
// hardware_concurrency may report 0 when it cannot tell, so the result is kept at 1 or more.
int ServiceOptions::effectiveThreads() const {
    if (threads > 0) return threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The defaults written in this text are typed by hand, so they must be kept in step with the field
// initializers of ServiceOptions and ConnectionLimits.
std::string ServiceOptions::usage() {
    return "usage: tolkmaps-server --store FILE --accounts FILE [options]\n"
           "       tolkmaps-server add-account --accounts FILE --service-id ID [--division N] [--cache MIB]\n"
           "\n"
           "Serves the map kit over HTTPS from a tile store.\n"
           "\n"
           "  --listen ADDRESS      address to listen on (default 127.0.0.1)\n"
           "  --port N              port to listen on (default 8443)\n"
           "  --store FILE          tile store to serve, opened read-only\n"
           "  --accounts FILE       accounts file (consumer keys and secrets)\n"
           "  --state DIR           folder of the certificate authority and server certificate,\n"
           "                        made on first start (default ./tolkmaps-state)\n"
           "  --threads N           threads serving all connections (default: one per core)\n"
           "  --public-host HOST    host[:port] clients use, put into the configuration\n"
           "                        (default: the listen address and port)\n"
           "  --quad-num N          most quad keys per tile request (default 8)\n"
           "  --auth-cycle HOURS    login cycle told to clients (default 24)\n"
           "  --nonce-window SECS   accepted login timestamp skew and nonce memory (default 300)\n"
           "  --nonce-store URL     redis://HOST:PORT: keep the nonces in Redis, shared by\n"
           "                        every copy of the server (default: in this process);\n"
           "                        logins are refused with 503 while it cannot be reached\n"
           "                        or is full (run it with maxmemory and noeviction)\n"
           "  --nonce-memory MIB    memory for the nonces kept in this process (default 64);\n"
           "                        when it is spent, logins are refused with 503\n"
           "  --login-wait MS       how long a login waits for its nonce check before it is\n"
           "                        refused with 503 and Retry-After (default 1500)\n"
           "  --gzip-level N        compression level of gzip answers, 1 to 9 (default 6)\n"
           "  --tile-cache MIB      memory for recently served tiles and their gzip form\n"
           "                        (default 256)\n"
           "  --max-connections N   connections served at once (default 10000)\n"
           "  --max-connections-per-address N\n"
           "                        connections served at once from one client address\n"
           "                        (default 256); beyond either cap a client is answered 503\n"
           "  --ipv4-prefix BITS    IPv4 addresses sharing this many leading bits count as one\n"
           "                        address for that cap (default 32: each alone)\n"
           "  --ipv6-prefix BITS    likewise for IPv6 (default 64: a subscriber's network)\n"
           "  --handshake-timeout SECS  for the TLS handshake (default 10)\n"
           "  --header-timeout SECS     for a request header (default 10)\n"
           "  --body-timeout SECS       for a request body (default 10)\n"
           "  --idle-timeout SECS       for a kept-alive connection's next request (default 15)\n"
           "  --write-timeout SECS      for writing one answer (default 10)\n"
           "                        a connection that misses one is closed\n"
           "  --max-target-bytes N  longest request target, 414 beyond (default 8192)\n"
           "  --max-header-bytes N  longest request header lines, 431 beyond (default 8192)\n"
           "  --help                this text\n"
           "\n"
           "add-account appends an account with a fresh consumer key and secret to the\n"
           "accounts file and prints them: --division (default 0), --cache in MiB (default 100).\n";
}

}  // namespace tolkmaps::service
