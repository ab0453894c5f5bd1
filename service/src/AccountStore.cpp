/*
 * Reads and appends to the accounts file. load passes each non-comment line to parseLine and keeps
 * the Account in a map keyed by consumer key, and find answers lookups from that map. add makes an
 * account with a random hex key and secret and appends its line to the file without touching any
 * loaded store, so the new account appears only after a later load.
 */
#include "AccountStore.h"

#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tolkmaps::service {

AccountStore AccountStore::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw AccountStoreError("cannot open accounts file " + path + ": " + strerror(errno));
    AccountStore store;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // A line holding only blanks is not empty, so it reaches parseLine and fails there as
        // malformed.
        if (line.empty() || line[0] == '#') continue;
        Account account = parseLine(line, path + ":" + std::to_string(number));
        // A later line with the same consumer key replaces the earlier one.
        store.m_accounts[account.consumerKey] = account;
    }
    return store;
}

Account AccountStore::parseLine(const std::string& line, const std::string& where) {
    std::istringstream fields(line);
    Account account;
    std::string rest;
    // Reading a sixth word detects trailing text, and the line is rejected when that read
    // succeeds; a non-numeric division or cache size fails the first read.
    if (!(fields >> account.consumerKey >> account.consumerSecret >> account.serviceId >>
          account.division >> account.cacheMiB) ||
        (fields >> rest))
        throw AccountStoreError(where + ": expected 'key secret service-id division cache-MiB'");
    if (account.division < 0 || account.cacheMiB < 0)
        throw AccountStoreError(where + ": division and cache size must not be negative");
    return account;
}

std::optional<Account> AccountStore::find(const std::string& consumerKey) const {
    auto found = m_accounts.find(consumerKey);
    if (found == m_accounts.end()) return std::nullopt;
    return found->second;
}

std::string AccountStore::randomToken(size_t bytes) {
    std::string random(bytes, '\0');
    // Each byte becomes two lowercase hex digits, so 12 random bytes give a 24-character key and
    // 20 give a 40-character secret.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), static_cast<int>(bytes)) != 1)
        throw AccountStoreError("no random bytes for a new account");
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : random) {
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

Account AccountStore::add(const std::string& path, const std::string& serviceId, int division,
                          int cacheMiB) {
    // The file is split on blanks, so a blank inside the service id would shift the division and
    // cache fields when the line is read back.
    if (serviceId.empty() || serviceId.find_first_of(" \t\r\n") != std::string::npos)
        throw AccountStoreError("a service id must be one word");
    if (division < 0 || cacheMiB < 0)
        throw AccountStoreError("division and cache size must not be negative");
    Account account{randomToken(12), randomToken(20), serviceId, division, cacheMiB};
    std::string line = account.consumerKey + " " + account.consumerSecret + " " + serviceId + " " +
                       std::to_string(division) + " " + std::to_string(cacheMiB) + "\n";
    // O_APPEND places the whole line after the existing ones in a single write; mode 0600 applies
    // only when this call creates the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw AccountStoreError("cannot write accounts file " + path + ": " + strerror(errno));
    ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()))
        throw AccountStoreError("cannot write accounts file " + path);
    return account;
}

}  // namespace tolkmaps::service
