/*
 * Checks the two name validators against accepted and refused inputs. isQuadKey takes one to 23
 * characters, each 0 to 3. isSafeName takes one plain path element of at most kMaxNameLength
 * characters. Both refuse separators, traversal, an embedded NUL and padding.
 */
#include <gtest/gtest.h>

#include <string>

#include "CacheNames.h"

using qiv::CacheNames;

TEST(CacheNamesTest, QuadKeysAreDigitsZeroToThreeUpToTheDeepestLevel) {
    const struct {
        std::string key;
        bool accepted;
    } cases[] = {
        {"0", true},
        {"0123", true},
        {std::string(23, '3'), true},
        {std::string(24, '3'), false},
        {"", false},
        {"4", false},
        {"012a", false},
        {"../../outside", false},
        {"01/2", false},
        {std::string("01\0" "2", 4), false},
        {" 01", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.accepted, CacheNames::isQuadKey(c.key)) << c.key;
}

TEST(CacheNamesTest, SafeNamesAreOnePlainPathElement) {
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"svc-test", true},
        {"Service_2.v1", true},
        {std::string(CacheNames::kMaxNameLength, 'a'), true},
        {std::string(CacheNames::kMaxNameLength + 1, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a..b", false},
        {".hidden", false},
        {"a\\b", false},
        {std::string("svc\0x", 5), false},
        {"svc x", false},
        {"svc%2F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.accepted, CacheNames::isSafeName(c.name)) << c.name;
}
