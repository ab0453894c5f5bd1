/*
 * Starts the tolkmaps-server binary as a child process for a test and talks to it over HTTPS with
 * libcurl. The constructor makes a temporary folder, writes a sample store unless one is given and
 * adds one account; start() then spawns the server on a newly picked port and polls until the
 * configuration document answers 200, trying another port when the server reports it cannot
 * listen. serverRunning() reaps the child without blocking and records its exit status, which
 * stop() and waitUntilServing() read.
 */
#include "MapServiceFixture.h"

#include "AccountStore.h"
#include "SampleTiles.h"
#include "TileStore.h"
#include "WaitFor.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace tolkmaps::service;

namespace {

// Sample lines per tile and points per line for the generated store.
const int kTileLines = 3;
const int kTilePoints = 20;

// libcurl write callback; returning the full byte count accepts the chunk, while a smaller count
// would make libcurl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Called once per header line. A status line clears the map, so only the last response's headers
// remain, for example after an interim 100 response. "Content-Type:  text/html\r\n" becomes key
// "content-type", value "text/html"; a repeated name keeps its last value.
size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(target);
    std::string line(data, size * count);
    size_t colon = line.find(':');
    if (line.rfind("HTTP/", 0) == 0) headers->clear();
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        // For an all-blank value find_last_not_of gives npos, npos + 1 wraps to 0, and the value
        // becomes empty.
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        (*headers)[name] = value;
    }
    return size * count;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A pipe's capacity when its reader never reads: one page.
const int kUnreadPipeBytes = 4096;

// Starts `arguments` with standard output and error going to `logFile`, or
// standard output to `stdoutFd` when that is given.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& logFile, int stdoutFd = -1) {
    // execv needs a null-terminated array; the pointers stay valid because the child has its own
    // copy of `arguments` until exec.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // In the child only: the log is truncated; standard error always goes to it, standard
        // output to `stdoutFd` when given. If the log cannot be opened, the parent's streams are
        // kept.
        int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(stdoutFd >= 0 ? stdoutFd : fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // execv does not search PATH, so argv[0] must be a path; on failure _exit(127) leaves
        // without running exit handlers or flushing stdio buffers copied by fork.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Only a failed fork throws here; a failed exec appears later as the child ending with status
    // 127.
    if (pid < 0) throw std::runtime_error("cannot start " + arguments.front());
    return pid;
}

}  // namespace

std::string MapServiceFixture::Response::header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

MapServiceFixture::MapServiceFixture() : MapServiceFixture(Options()) {}

MapServiceFixture::MapServiceFixture(const Options& options) : m_options(options) {
    // A function-local static, so curl_global_init runs once per process.
    static const CURLcode curlReady = curl_global_init(CURL_GLOBAL_ALL);
    (void)curlReady;
    char folder[] = "/tmp/tolkmaps-service-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary folder");
    m_stateDir = options.stateDir.empty() ? std::string(folder) + "/state" : options.stateDir;
    m_folder = folder;
    m_storeFile = options.storeFile.empty() ? std::string(folder) + "/tiles.sqlite" : options.storeFile;
    m_accountsFile = std::string(folder) + "/accounts";
    m_logFile = std::string(folder) + "/server.log";
    m_caFile = m_stateDir + "/ca.pem";

    std::string serviceId = kServiceId;
    // A given store needs an account with that store's own service id; m_quadKeys then stays
    // empty.
    if (options.storeFile.empty()) {
        m_quadKeys = SampleTiles::keysOfLevel(2);
        // The level-2 keys plus three deeper keys, of lengths 4, 8 and 10.
        for (const char* deeper : {"0123", "01230123", "0000000000"}) m_quadKeys.push_back(deeper);
        SampleTiles::writeStore(m_storeFile, kServiceId, kGlobalVersion, kLocalVersion, m_quadKeys,
                                kTileLines, kTilePoints);
    } else {
        serviceId = TileStore(m_storeFile, TileStore::Mode::ReadOnly).serviceId();
    }
    m_account = AccountStore::add(m_accountsFile, serviceId, 12, 100);
    // The destructor does not run when the constructor throws, so the server is stopped and the
    // folder removed here; stop() does nothing if no server runs.
    try {
        start();
    } catch (...) {
        stop();
        std::filesystem::remove_all(m_folder);
        throw;
    }
}

MapServiceFixture::~MapServiceFixture() {
    stop();
    // The read end stays open while the server runs, so its writes fill the pipe and wait instead
    // of failing for lack of a reader.
    if (m_unreadStdout >= 0) close(m_unreadStdout);
    std::filesystem::remove_all(m_folder);
}

std::string MapServiceFixture::host() const { return "127.0.0.1:" + std::to_string(m_port); }

std::string MapServiceFixture::baseUrl() const { return "https://" + host(); }

std::string MapServiceFixture::storedTile(const std::string& quadKey) const {
    TileStore store(m_storeFile, TileStore::Mode::ReadOnly);
    return store.tile(quadKey).value_or(std::string());
}

// Binding to port 0 lets the kernel pick a free port, read back with getsockname; the socket is
// closed again, so another process may take the port before the server binds it.
int MapServiceFixture::freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

void MapServiceFixture::start() {
    // Another process may take the free port before the server binds it:
    // try a few ports.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLoopbackPort();
        std::vector<std::string> arguments{
            TOLKMAPS_SERVER_BINARY, "--listen", "127.0.0.1", "--port", std::to_string(m_port), "--store",
            m_storeFile, "--accounts", m_accountsFile, "--state", m_stateDir, "--threads",
            std::to_string(m_options.threads), "--quad-num", std::to_string(m_options.quadNum),
            "--auth-cycle", std::to_string(m_options.authCycleHours), "--nonce-window",
            std::to_string(m_options.nonceWindowSeconds)};
        arguments.insert(arguments.end(), m_options.extraArguments.begin(), m_options.extraArguments.end());
        // The parent's copy of the write end is closed after spawning, leaving the child as its
        // only writer.
        const int stdoutFd = unreadStdout();
        m_pid = spawn(arguments, m_logFile, stdoutFd);
        if (stdoutFd >= 0) close(stdoutFd);
        try {
            waitUntilServing();
            return;
        } catch (const std::runtime_error&) {
            // Only a start failure whose output says "cannot listen" is retried, and at most three
            // times; each spawn truncates the log, so the check sees only this attempt.
            if (serverOutput().find("cannot listen") == std::string::npos || attempt == 2) throw;
        }
    }
}

int MapServiceFixture::unreadStdout() {
    if (!m_options.stdoutUnread) return -1;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    // Shrinks the pipe to one page so a few kilobytes of output fill it.
    fcntl(ends[1], F_SETPIPE_SZ, kUnreadPipeBytes);
    // A pipe from an earlier attempt is closed and replaced.
    if (m_unreadStdout >= 0) close(m_unreadStdout);
    m_unreadStdout = ends[0];
    return ends[1];
}

void MapServiceFixture::waitUntilServing() {
    bool ended = false;
    const bool serving = waitFor(
        [&] {
            ended = !serverRunning();
            // The exit check comes first so a server that ended stops the wait at once and is
            // reported with its output rather than as a timeout.
            return ended || (fileExists(m_caFile) && get("/Veltar/config.json").status == 200);
        },
        std::chrono::seconds(20), std::chrono::milliseconds(50));
    if (ended) throw std::runtime_error("tolkmaps-server ended at start:\n" + serverOutput());
    if (!serving) throw std::runtime_error("tolkmaps-server did not answer within 20 s:\n" + serverOutput());
}

bool MapServiceFixture::serverRunning() {
    if (m_pid <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs; once reaped, m_pid becomes -1 so later calls answer
    // false without waiting again. A child killed by a signal records -1.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int MapServiceFixture::stop() {
    // Nothing is signalled when the server already ended; the answer is then -1.
    if (!serverRunning()) return -1;
    kill(m_pid, SIGTERM);
    if (!waitFor([this] { return !serverRunning(); }, std::chrono::seconds(10), std::chrono::milliseconds(50))) {
        // After SIGKILL the blocking waitpid reaps the child so no zombie is left.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return -1;
    }
    return m_exitStatus;
}

std::string MapServiceFixture::serverOutput() const { return readWholeFile(m_logFile); }

MapServiceFixture::Response MapServiceFixture::get(const std::string& pathAndQuery, Encoding encoding,
                                                   const std::vector<std::string>& headers) const {
    return getUrl(baseUrl() + pathAndQuery, encoding, headers);
}

MapServiceFixture::Response MapServiceFixture::getUrl(const std::string& url, Encoding encoding,
                                                      const std::vector<std::string>& headers) const {
    Response response;
    CURL* curl = curl_easy_init();
    // Without a handle the response keeps status 0.
    if (!curl) return response;
    curl_slist* headerList = nullptr;
    for (const std::string& header : headers) headerList = curl_slist_append(headerList, header.c_str());
    // GzipRaw only adds the header, so compressed bytes arrive as sent; CURLOPT_ACCEPT_ENCODING
    // makes libcurl send the header and decompress the body.
    if (encoding == Encoding::GzipRaw) headerList = curl_slist_append(headerList, "Accept-Encoding: gzip");
    if (encoding == Encoding::GzipDecoded) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    // Verifies the certificate chain against the fixture's CA file and that the certificate names
    // the host (level 2).
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Keeps libcurl from using signals for its timeouts, which a multithreaded test process needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    // The status is read only after a complete transfer; a failed one keeps 0, though body and
    // headers may be partly filled.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return response;
}

int MapServiceFixture::runServerCommand(const std::vector<std::string>& arguments, std::string& output) {
    char logFile[] = "/tmp/tolkmaps-server-output-XXXXXX";
    // mkstemp only reserves the name; the child reopens the file with truncation and writes both
    // output streams to it.
    int fd = mkstemp(logFile);
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    close(fd);
    std::vector<std::string> command{TOLKMAPS_SERVER_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_t pid = spawn(command, logFile);
    int status = 0;
    // Waits without a time limit until the command ends; a command killed by a signal answers -1.
    waitpid(pid, &status, 0);
    output = readWholeFile(logFile);
    unlink(logFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
