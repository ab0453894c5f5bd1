/*
 * Writes a run's detail files into a temporary folder, named after the target with ".new-" and the
 * process id, and commit puts it in the target's place. The destructor removes the temporary
 * folder unless commit got through. put may run any number of times before commit, and a repeated
 * quad key overwrites its file.
 */
#include "DetailWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace tolkmaps::tiler {

namespace {

// Prefers the error code's message and falls back to errno for calls that set no code, such as
// create_directories returning false without one or renameat2.
std::string reason(const std::error_code& error) { return error ? error.message() : std::strerror(errno); }

}  // namespace

DetailWriter::DetailWriter(const std::string& folder)
    : m_folder(folder), m_temporaryFolder(folder + ".new-" + std::to_string(getpid())) {
    std::error_code error;
    // Clears what a run with the same process id left behind; a failure here is ignored.
    std::filesystem::remove_all(m_temporaryFolder, error);
    if (!std::filesystem::create_directories(m_temporaryFolder, error))
        throw DetailWriteError("cannot make the folder " + m_temporaryFolder + ": " + reason(error));
}

DetailWriter::~DetailWriter() {
    std::error_code error;
    if (!m_committed) std::filesystem::remove_all(m_temporaryFolder, error);
}

void DetailWriter::put(const std::string& quadKey, const std::string& bytes) {
    const std::string path = m_temporaryFolder + "/" + quadKey + ".dat";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw DetailWriteError("cannot write " + path);
}

// The new folder and the old one trade places atomically where the file
// system can; a missing old folder is simply replaced.
void DetailWriter::commit() {
    std::error_code error;
    if (!std::filesystem::exists(m_folder, error)) {
        std::filesystem::rename(m_temporaryFolder, m_folder, error);
    } else if (renameat2(AT_FDCWD, m_temporaryFolder.c_str(), AT_FDCWD, m_folder.c_str(), RENAME_EXCHANGE) != 0) {
        const std::string old = m_folder + ".old-" + std::to_string(getpid());
        std::filesystem::rename(m_folder, old, error);
        if (!error) {
            std::error_code ignored;
            std::filesystem::rename(m_temporaryFolder, m_folder, error);
            if (error) std::filesystem::rename(old, m_folder, ignored);
            else std::filesystem::remove_all(old, ignored);
        }
    }
    if (error) throw DetailWriteError("cannot put " + m_temporaryFolder + " in place of " + m_folder + ": " + reason(error));
    // Marked before the cleanup so that the destructor does not act again; a failure to remove the
    // leftover folder is ignored.
    m_committed = true;
    // After an exchange the old files are in the temporary folder.
    std::filesystem::remove_all(m_temporaryFolder, error);
}

}  // namespace tolkmaps::tiler
