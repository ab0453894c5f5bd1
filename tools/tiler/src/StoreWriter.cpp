/*
 * Builds a tile store in a file named after the target plus ".new-" and the process id, with one
 * transaction open from construction to `finish`. `finish` commits, closes the store, adds the
 * extra meta rows through SQLite directly, and only then renames the file over the target. The
 * destructor removes the file unless `finish` completed.
 */
#include "StoreWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "TileStore.h"

namespace tolkmaps::tiler {

StoreWriter::StoreWriter(const std::string& path)
    : m_path(path), m_temporaryPath(path + ".new-" + std::to_string(getpid())) {
    // Clears a file left by an earlier run with the same process id, so the store starts empty.
    std::remove(m_temporaryPath.c_str());
    m_store = std::make_unique<service::TileStore>(m_temporaryPath,
                                                  service::TileStore::Mode::ReadWrite);
    m_store->beginTransaction();
}

StoreWriter::~StoreWriter() {
    m_store.reset();
    if (!m_finished) std::remove(m_temporaryPath.c_str());
}

long long StoreWriter::finish() {
    m_store->commit();
    // The TileStore must be closed before SQLite reopens the file in writeExtraMeta and before the
    // rename.
    m_store.reset();
    writeExtraMeta();
    if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0)
        throw service::TileStoreError("cannot rename " + m_temporaryPath + " to " + m_path + ": " + std::strerror(errno));
    m_finished = true;
    struct stat info {};
    // Returns -1 when the size cannot be read, though the store is already in place by then.
    return stat(m_path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Straight into the closed new file: the store's "meta" table is a plain
// key and value table.
void StoreWriter::writeExtraMeta() const {
    if (m_extraMeta.empty()) return;
    sqlite3* db = nullptr;
    bool written = sqlite3_open_v2(m_temporaryPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    written = written && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)", -1,
                                            &statement, nullptr) == SQLITE_OK;
    for (const auto& row : m_extraMeta) {
        if (!written) break;
        sqlite3_bind_text(statement, 1, row.first.c_str(), -1, SQLITE_TRANSIENT);
        // Values are bound as blobs, so any bytes are stored as they are.
        sqlite3_bind_blob(statement, 2, row.second.data(), static_cast<int>(row.second.size()), SQLITE_TRANSIENT);
        written = sqlite3_step(statement) == SQLITE_DONE && sqlite3_reset(statement) == SQLITE_OK;
    }
    // The message is read before the handle is closed; sqlite3_open_v2 leaves db null only when
    // memory runs out.
    const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!written) throw service::TileStoreError("cannot write the meta rows of " + m_temporaryPath + ": " + error);
}

}  // namespace tolkmaps::tiler
