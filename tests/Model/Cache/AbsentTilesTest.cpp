/*
 * Checks AbsentTiles, a record of tile keys that were answered as absent. An entry counts only for
 * the service id, key and version it was settled for. Settling the same key again replaces the
 * version. clear empties the record. The record holds at most kCapacity keys. Once it is full, the
 * least recently settled or checked key is dropped, and a successful isAbsent counts as a use.
 */
#include <gtest/gtest.h>

#include <string>

#include "AbsentTiles.h"

using qiv::AbsentTiles;

TEST(AbsentTilesTest, AKeyIsAbsentOnlyForTheServiceAndVersionItWasAnsweredFor) {
    AbsentTiles absent;
    absent.settle({"svc", "0123"}, "v1");
    EXPECT_TRUE(absent.isAbsent({"svc", "0123"}, "v1"));
    EXPECT_FALSE(absent.isAbsent({"svc", "0123"}, "v2"));
    EXPECT_FALSE(absent.isAbsent({"other", "0123"}, "v1"));
    EXPECT_FALSE(absent.isAbsent({"svc", "012"}, "v1"));

    // An answer for a newer version replaces the older one.
    absent.settle({"svc", "0123"}, "v2");
    EXPECT_TRUE(absent.isAbsent({"svc", "0123"}, "v2"));
    EXPECT_FALSE(absent.isAbsent({"svc", "0123"}, "v1"));

    absent.clear();
    EXPECT_FALSE(absent.isAbsent({"svc", "0123"}, "v2"));
}

TEST(AbsentTilesTest, BeyondItsCapacityTheLeastRecentlyCheckedKeyIsForgotten) {
    AbsentTiles absent;
    absent.settle({"svc", "first"}, "v1");
    // The loop adds keys "1" up to kCapacity-1 after "first", so the record is exactly full.
    for (int key = 1; key < AbsentTiles::kCapacity; ++key) {
        absent.settle({"svc", std::to_string(key)}, "v1");
    }
    ASSERT_TRUE(absent.isAbsent({"svc", "first"}, "v1"));  // now the most recent
    // The record is full and "first" was just refreshed, so this new key evicts "1", which is now
    // the oldest.
    absent.settle({"svc", "one more"}, "v1");
    EXPECT_TRUE(absent.isAbsent({"svc", "first"}, "v1"));
    EXPECT_FALSE(absent.isAbsent({"svc", "1"}, "v1"));
    EXPECT_TRUE(absent.isAbsent({"svc", "one more"}, "v1"));
}
