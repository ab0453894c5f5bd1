#ifndef TOLKMAPS_SERVICE_TILESTORE_H
#define TOLKMAPS_SERVICE_TILESTORE_H

#include "Mutex.h"

#include <condition_variable>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tolkmaps::service {

// Raised when a tile store cannot be opened, read or written.
class TileStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One data set in one SQLite file: tiles by quad key (each the exact bytes of
// one encoded tile record), the global data and the background map (each the
// encoded bytes of one record group, uncompressed), the attribution of its
// sources (JSON text), the global and tile data versions and the service id
// the data set belongs to.
//
// A store opened read-only may be read from any number of threads at once;
// each query borrows one of its connections, waiting while all are in use.
// Its connections are all opened with the store, so it stays the file that
// the path named then: a file renamed over the path later (a new data
// version) is not mixed in, it is served by opening the store again. A
// writable store is used by one thread.
class TileStore {
public:
    // Version of the table layout; a store of another version is refused.
    static constexpr int kSchemaVersion = 1;
    // Connections of a read-only store unless the opener says otherwise.
    static constexpr size_t kDefaultReaders = 4;

    enum class Mode { ReadOnly, ReadWrite };

    // Opens an existing store, read-only with `readers` connections (at
    // least one); ReadWrite creates the file and its tables when missing and
    // has one connection. Throws TileStoreError with the reason on failure,
    // also when the file at the path was replaced while it was being opened.
    TileStore(const std::string& path, Mode mode, size_t readers = kDefaultReaders);
    ~TileStore();
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    // The stored bytes of one tile, or nothing when the store has none.
    std::optional<std::string> tile(const std::string& quadKey) const;
    std::string globalData() const;
    std::string backgroundMap() const;
    // The JSON list of the data sources' attributions as the tiler wrote it
    // (text, levels and bounds of each); empty when the store has none.
    std::string attribution() const;
    std::string serviceId() const;
    std::string globalVersion() const;
    std::string localVersion() const;
    size_t tileCount() const;

    // Writers (ReadWrite only). Several writes go faster inside one
    // transaction. A tile must be one "ctg" tile record whose quad key is
    // `quadKey`; anything else is refused with TileStoreError.
    void putTile(const std::string& quadKey, const std::string& record);
    void setGlobalData(const std::string& record);
    void setBackgroundMap(const std::string& record);
    void setAttribution(const std::string& json);
    void setServiceId(const std::string& serviceId);
    void setVersions(const std::string& globalVersion, const std::string& localVersion);
    void beginTransaction();
    void commit();

private:
    class Connection;

    // Runs `use` with a borrowed connection, given back however `use` ends.
    template <typename Use>
    auto withConnection(Use&& use) const;
    void openConnections(size_t count);
    std::string meta(const std::string& key) const;
    void setMeta(const std::string& key, const std::string& value);
    void requireWritable() const;
    void createTables();
    void checkSchema();

    std::string m_path;
    Mode m_mode;
    // Guards the idle connections; no query runs under it. Taken alone.
    mutable qiv::Mutex m_poolMutex;
    mutable std::condition_variable m_connectionReturned;
    mutable std::vector<std::unique_ptr<Connection>> m_pool TM_GUARDED_BY(m_poolMutex);
};

}  // namespace tolkmaps::service

#endif
