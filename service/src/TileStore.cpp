/*
 * Keeps tiles and metadata in a SQLite file, with a meta table of key and blob pairs and a tiles
 * table keyed by quad key. A read-only store opens a pool of connections. Each call borrows one
 * connection, runs a cached prepared statement and gives the connection back, and it waits while
 * all connections are lent out. A writable store has a single connection. The constructor creates
 * the tables when the store is writable and then checks the schema version, so a file with another
 * layout is refused before any use.
 */
#include "TileStore.h"

#include "TileContainer.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace tolkmaps::service {

// One SQLite connection with its prepared statements, used by one thread at a
// time.
class TileStore::Connection {
public:
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection; the pool lends each
    // connection to only one thread at a time.
    Connection(const std::string& path, Mode mode) {
        int flags = SQLITE_OPEN_NOMUTEX;
        flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // sqlite3_open_v2 can return a handle even when opening fails, so the message is read from
        // that handle and the handle is closed. A null handle means the allocation itself failed.
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw TileStoreError("cannot open tile store " + path + ": " + reason);
        }
        // A statement that meets a locked database, for example while another process writes,
        // retries for up to 5000 ms before it reports busy.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Connection() {
        // Statements are finalized before the connection is closed, because sqlite3_close does not
        // close a connection that still has open statements.
        for (auto& entry : m_statements) sqlite3_finalize(entry.second);
        sqlite3_close(m_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const std::string& sql) {
        char* message = nullptr;
        // sqlite3_exec runs several statements separated by semicolons, which createTables relies
        // on. The error text that SQLite allocates is freed before the exception is thrown.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string reason = message ? message : "unknown error";
            sqlite3_free(message);
            throw TileStoreError("tile store: " + reason);
        }
    }

    // Runs a statement with text parameters; returns the first column of the
    // first row, if any.
    std::optional<std::string> query(const std::string& sql, const std::vector<std::string>& texts,
                                     const std::string* blob = nullptr) {
        // Statements are cached by their SQL text, so each call with the same text reuses one
        // statement; that is why it must be reset after every use.
        sqlite3_stmt* statement = prepared(sql);
        int index = 1;
        // Parameters are numbered from 1: the texts come first and the blob takes the next number,
        // so kPutTile binds the quad key to ?1 and the record to ?2. SQLITE_STATIC binds without
        // copying, so the caller's strings must stay alive until the step has run.
        for (const std::string& text : texts)
            sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        if (blob)
            sqlite3_bind_blob(statement, index, blob->data(), static_cast<int>(blob->size()),
                              SQLITE_STATIC);
        std::optional<std::string> result;
        int step = sqlite3_step(statement);
        // Only the first row is read. For writes, the step returns SQLITE_DONE and the result
        // stays empty.
        if (step == SQLITE_ROW) {
            const void* bytes = sqlite3_column_blob(statement, 0);
            int length = sqlite3_column_bytes(statement, 0);
            // A NULL or empty column has a length of 0 and gives an empty string. The bytes are
            // copied before the reset, which invalidates them.
            result = std::string(static_cast<const char*>(bytes), length > 0 ? length : 0);
        }
        // Reset and clear run before the error check, so the cached statement is ready for its
        // next use even when this call throws.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw TileStoreError(std::string("tile store: ") + sqlite3_errmsg(m_db));
        return result;
    }

private:
    // A prepared statement lives as long as its connection; a prepare that fails caches nothing.
    sqlite3_stmt* prepared(const std::string& sql) {
        auto found = m_statements.find(sql);
        if (found != m_statements.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw TileStoreError(std::string("tile store: ") + sqlite3_errmsg(m_db));
        m_statements.emplace(sql, statement);
        return statement;
    }

    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

namespace {
// The statement texts are fixed, so each connection prepares each one at most once.
const char* const kSelectTile = "SELECT data FROM tiles WHERE quad = ?1";
const char* const kSelectMeta = "SELECT value FROM meta WHERE key = ?1";
const char* const kPutTile = "INSERT OR REPLACE INTO tiles (quad, data) VALUES (?1, ?2)";
const char* const kPutMeta = "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)";
}  // namespace

namespace {
// The file a path names, as device and inode; none when it cannot be seen.
std::optional<std::pair<dev_t, ino_t>> fileAt(const std::string& path) {
    struct stat status {};
    // Any stat failure, such as a missing file, gives none, and none is compared like any other
    // value.
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::make_pair(status.st_dev, status.st_ino);
}
}  // namespace

TileStore::TileStore(const std::string& path, Mode mode, size_t readers) : m_path(path), m_mode(mode) {
    // The file's identity is read before and after all connections are opened. If the file was
    // replaced in between, the pool's connections could point at two different files, so that case
    // is refused.
    const auto fileBefore = fileAt(path);
    // A readers value of 0 still opens one connection. A writable store always has exactly one, so
    // BEGIN, the writes and COMMIT all run on the same connection and the transaction covers them.
    openConnections(mode == Mode::ReadOnly ? std::max<size_t>(1, readers) : 1);
    if (mode == Mode::ReadOnly && fileAt(path) != fileBefore)
        throw TileStoreError(path + " was replaced while it was being opened");
    // Tables are created only when the store is writable; a read-only file without them fails the
    // schema check.
    if (mode == Mode::ReadWrite) createTables();
    checkSchema();
}

TileStore::~TileStore() = default;

void TileStore::openConnections(size_t count) {
    qiv::MutexLock lock(m_poolMutex);
    for (size_t i = 0; i < count; ++i) m_pool.push_back(std::make_unique<Connection>(m_path, m_mode));
}

// Borrows a connection, blocking while all are lent out, and gives it back in GiveBack's
// destructor. The connection therefore returns to the pool and one waiter is woken even when use
// throws.
template <typename Use>
auto TileStore::withConnection(Use&& use) const {
    std::unique_ptr<Connection> connection;
    {
        qiv::MutexLock lock(m_poolMutex);
        while (m_pool.empty()) lock.wait(m_connectionReturned);
        connection = std::move(m_pool.back());
        m_pool.pop_back();
    }
    struct GiveBack {
        const TileStore& store;
        std::unique_ptr<Connection>& connection;
        ~GiveBack() {
            {
                qiv::MutexLock lock(store.m_poolMutex);
                store.m_pool.push_back(std::move(connection));
            }
            // The notify comes after the lock is released, so the woken thread can take the mutex
            // at once.
            store.m_connectionReturned.notify_one();
        }
    } giveBack{*this, connection};
    return use(*connection);
}

void TileStore::createTables() {
    withConnection([](Connection& connection) {
        // INSERT OR IGNORE keeps an existing schema_version, so reopening a file of another
        // version writable is still caught by checkSchema.
        connection.execute(
            "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BLOB NOT NULL);"
            "CREATE TABLE IF NOT EXISTS tiles (quad TEXT PRIMARY KEY, data BLOB NOT NULL)"
            " WITHOUT ROWID;"
            "INSERT OR IGNORE INTO meta (key, value) VALUES ('schema_version', '" +
            std::to_string(kSchemaVersion) + "');");
    });
}

void TileStore::checkSchema() {
    std::string version;
    try {
        // An SQL error here, such as a missing meta table, means the file is not a tile store at
        // all. A missing row gives an empty version, which fails the comparison below.
        version = meta("schema_version");
    } catch (const TileStoreError& error) {
        throw TileStoreError(m_path + " is not a tile store (" + error.what() + ")");
    }
    if (version != std::to_string(kSchemaVersion))
        throw TileStoreError(m_path + " has schema version '" + version + "', expected " +
                             std::to_string(kSchemaVersion));
}

std::optional<std::string> TileStore::tile(const std::string& quadKey) const {
    // A quad key with no row gives nullopt, which TileCache treats as no tile for that key.
    return withConnection([&](Connection& connection) { return connection.query(kSelectTile, {quadKey}); });
}

std::string TileStore::meta(const std::string& key) const {
    // A missing key reads as an empty string, so the getters below cannot tell an unset key from
    // an empty value.
    return withConnection([&](Connection& connection) { return connection.query(kSelectMeta, {key}); })
        .value_or(std::string());
}

std::string TileStore::globalData() const { return meta("global_data"); }
std::string TileStore::backgroundMap() const { return meta("background_map"); }
std::string TileStore::attribution() const { return meta("attribution"); }
std::string TileStore::serviceId() const { return meta("service_id"); }
std::string TileStore::globalVersion() const { return meta("global_version"); }
std::string TileStore::localVersion() const { return meta("local_version"); }

size_t TileStore::tileCount() const {
    auto result = withConnection(
        [](Connection& connection) { return connection.query("SELECT CAST(COUNT(*) AS TEXT) FROM tiles", {}); });
    return result ? std::stoul(*result) : 0;
}

void TileStore::requireWritable() const {
    if (m_mode != Mode::ReadWrite) throw TileStoreError(m_path + " is open read-only");
}

void TileStore::setMeta(const std::string& key, const std::string& value) {
    requireWritable();
    withConnection([&](Connection& connection) { return connection.query(kPutMeta, {key}, &value); });
}

void TileStore::putTile(const std::string& quadKey, const std::string& record) {
    requireWritable();
    // A tile must carry its own key in its header. A record filed under another key, or one that
    // does not decode and so yields an empty key, is refused before it is written.
    if (TileContainer::quadKeyOf(record) != quadKey)
        throw TileStoreError("tile " + quadKey + " is not a tile record holding its own quad key");
    withConnection([&](Connection& connection) { return connection.query(kPutTile, {quadKey}, &record); });
}

void TileStore::setGlobalData(const std::string& record) { setMeta("global_data", record); }
void TileStore::setBackgroundMap(const std::string& record) { setMeta("background_map", record); }
void TileStore::setAttribution(const std::string& json) { setMeta("attribution", json); }
void TileStore::setServiceId(const std::string& serviceId) { setMeta("service_id", serviceId); }

void TileStore::setVersions(const std::string& globalVersion, const std::string& localVersion) {
    // Each version is written by its own statement; between beginTransaction and commit, both are
    // written in one transaction.
    setMeta("global_version", globalVersion);
    setMeta("local_version", localVersion);
}

void TileStore::beginTransaction() {
    requireWritable();
    // Every write borrows the single writable connection, so the writes after BEGIN form one
    // transaction until commit.
    withConnection([](Connection& connection) { connection.execute("BEGIN"); });
}

void TileStore::commit() {
    requireWritable();
    withConnection([](Connection& connection) { connection.execute("COMMIT"); });
}

}  // namespace tolkmaps::service
