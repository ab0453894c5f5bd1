/*
 * Tests TileStore, the SQLite file of tiles and metadata. Stores are written in ReadWrite mode and
 * then reopened ReadOnly, the way the server reads them. The tests check byte-exact round trips,
 * tile replacement, validation of records against their keys, refusal of writes in read-only mode,
 * and refusal of files that are not stores of the current schema.
 */
#include "SampleTiles.h"
#include "TileStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

using namespace tolkmaps::service;

namespace {

class TileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tolkmaps-store-XXXXXX";
        m_folder = mkdtemp(folder);
        m_path = m_folder + "/tiles.sqlite";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
    std::string m_path;
};

TEST_F(TileStoreTest, WhatIsWrittenIsReadBackByteForByteReadOnly) {
    const std::string tile = SampleTiles::tile("0123", 2, 5);
    {
        TileStore store(m_path, TileStore::Mode::ReadWrite);
        store.beginTransaction();
        store.putTile("0123", tile);
        // The explicit length keeps the embedded NUL byte. Reading back all 12 bytes shows that
        // the global data is stored as binary, not as a C string.
        store.setGlobalData(std::string("global\0bytes", 12));
        store.setBackgroundMap("background");
        store.setAttribution("[{\"text\": \"Test data\"}]");
        store.setServiceId("svc");
        store.setVersions("g1", "l1");
        store.commit();
    }
    const TileStore store(m_path, TileStore::Mode::ReadOnly);
    EXPECT_EQ(store.tile("0123"), tile);
    // An absent key yields an empty optional, not an exception.
    EXPECT_FALSE(store.tile("0124").has_value());
    EXPECT_EQ(store.globalData(), std::string("global\0bytes", 12));
    EXPECT_EQ(store.backgroundMap(), "background");
    EXPECT_EQ(store.attribution(), "[{\"text\": \"Test data\"}]");
    EXPECT_EQ(store.serviceId(), "svc");
    EXPECT_EQ(store.globalVersion(), "g1");
    EXPECT_EQ(store.localVersion(), "l1");
    EXPECT_EQ(store.tileCount(), 1u);
}

TEST_F(TileStoreTest, AStoreWrittenWithoutAttributionReadsAnEmptyOne) {
    { TileStore create(m_path, TileStore::Mode::ReadWrite); }
    EXPECT_EQ(TileStore(m_path, TileStore::Mode::ReadOnly).attribution(), "");
}

TEST_F(TileStoreTest, ReplacingATileKeepsOneCopy) {
    TileStore store(m_path, TileStore::Mode::ReadWrite);
    store.putTile("01", SampleTiles::tile("01", 1, 3));
    store.putTile("01", SampleTiles::tile("01", 2, 3));
    EXPECT_EQ(store.tileCount(), 1u);
    EXPECT_EQ(store.tile("01"), SampleTiles::tile("01", 2, 3));
}

TEST_F(TileStoreTest, RefusesTilesThatAreNotTheirKeysTileRecord) {
    TileStore store(m_path, TileStore::Mode::ReadWrite);
    const std::string tile = SampleTiles::tile("01", 1, 3);
    // The inputs are a valid record under the wrong key, a truncated record and plain text. All
    // three throw, and the count shows none of them was stored.
    EXPECT_THROW(store.putTile("02", tile), TileStoreError);
    EXPECT_THROW(store.putTile("01", tile.substr(0, tile.size() - 1)), TileStoreError);
    EXPECT_THROW(store.putTile("01", "not a record"), TileStoreError);
    EXPECT_EQ(store.tileCount(), 0u);
}

TEST_F(TileStoreTest, ReadOnlyStoreRefusesWrites) {
    { TileStore create(m_path, TileStore::Mode::ReadWrite); }
    TileStore store(m_path, TileStore::Mode::ReadOnly);
    // Writes through a read-only store raise TileStoreError, for tiles and metadata alike.
    EXPECT_THROW(store.putTile("0", SampleTiles::tile("0", 1, 2)), TileStoreError);
    EXPECT_THROW(store.setServiceId("svc"), TileStoreError);
}

TEST_F(TileStoreTest, RefusesMissingFilesForeignFilesAndOtherSchemaVersions) {
    // In ReadOnly mode a missing file is refused rather than created.
    EXPECT_THROW(TileStore(m_path, TileStore::Mode::ReadOnly), TileStoreError);

    sqlite3* db = nullptr;
    // A valid SQLite file holding only an unrelated table must still be refused as a foreign file.
    sqlite3_open(m_path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(TileStore(m_path, TileStore::Mode::ReadOnly), TileStoreError);

    std::filesystem::remove(m_path);
    { TileStore create(m_path, TileStore::Mode::ReadWrite); }
    sqlite3_open(m_path.c_str(), &db);
    // The schema version is changed in the meta table directly. The error message must name the
    // version it found.
    sqlite3_exec(db, "UPDATE meta SET value = '99' WHERE key = 'schema_version'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    try {
        TileStore store(m_path, TileStore::Mode::ReadOnly);
        FAIL() << "a store of schema version 99 was opened";
    } catch (const TileStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("99"), std::string::npos);
    }
}

}  // namespace
