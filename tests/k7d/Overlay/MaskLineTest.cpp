/*
 * Tests MaskLine, a row of bits packed into bytes with the leftmost pixel in each byte's top bit.
 * mask(x, length) sets a run of bits and check(x, length) reports whether a run holds no set bit.
 * The parameterised cases compare raw bytes after one mark in a 24-bit row, and run checks against
 * a 32-bit row whose second byte is marked. The other tests cover rounding the width down to whole
 * bytes, clear(), and runs spanning many bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "MaskLine.h"

namespace {

// Truncates each value to a char, so an expected row compares directly with bytes().
std::string bytesOf(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (unsigned value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

// One mask call on a 24-bit (three-byte) row and the bytes it must leave.
struct MarkCase {
    uint32_t x;
    uint32_t length;
    std::string bytes;
};

class MaskLineMarkTest : public ::testing::TestWithParam<MarkCase> {};

// Leftmost pixel in a byte's top bit; runs inside one byte, across bytes,
// ending on a byte boundary, empty, and running past or starting past the row.
INSTANTIATE_TEST_SUITE_P(Runs, MaskLineMarkTest,
                         ::testing::Values(MarkCase{3, 2, bytesOf({0x18, 0, 0})},
                                           MarkCase{0, 8, bytesOf({0xFF, 0, 0})},
                                           MarkCase{6, 4, bytesOf({0x03, 0xC0, 0})},
                                           MarkCase{4, 16, bytesOf({0x0F, 0xFF, 0xF0})},
                                           MarkCase{8, 8, bytesOf({0, 0xFF, 0})},
                                           MarkCase{5, 0, bytesOf({0, 0, 0})},
                                           MarkCase{20, 10, bytesOf({0, 0, 0x0F})},
                                           MarkCase{24, 5, bytesOf({0, 0, 0})},
                                           MarkCase{40, 5, bytesOf({0, 0, 0})}));

// Trace: {6, 4} sets the two lowest bits of byte 0 (0x03) and the two highest of byte 1 (0xC0).
// {20, 10} reaches past bit 23, so only bits 20 to 23 land, giving 0x0F in the last byte.
TEST_P(MaskLineMarkTest, SetsExactlyTheBitsOfTheRunInsideTheRow) {
    MaskLine line(24);
    line.mask(GetParam().x, GetParam().length);
    EXPECT_EQ(line.bytes(), GetParam().bytes);
}

// The width is in bits and is cut down to whole bytes: 21 bits keeps 2 bytes, reported as 16, and
// 7 bits keeps none. clear() empties the row to size 0.
TEST(MaskLineTest, WidthIsRoundedDownToWholeBytes) {
    EXPECT_EQ(MaskLine(21).size(), 16u);
    EXPECT_EQ(MaskLine(7).size(), 0u);
    MaskLine line(24);
    line.clear();
    EXPECT_EQ(line.size(), 0u);
}

// A run to check and whether check must find it free.
struct CheckCase {
    uint32_t x;
    uint32_t length;
    bool free;
};

class MaskLineCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Against a row of 32 bits with bits 8 to 15 set.
INSTANTIATE_TEST_SUITE_P(AroundAMarkedByte, MaskLineCheckTest,
                         ::testing::Values(CheckCase{0, 8, true}, CheckCase{16, 16, true},
                                           CheckCase{7, 1, true}, CheckCase{7, 2, false},
                                           CheckCase{15, 1, false}, CheckCase{15, 2, false},
                                           CheckCase{0, 32, false}, CheckCase{2, 5, true},
                                           CheckCase{12, 0, true}, CheckCase{24, 100, true},
                                           CheckCase{32, 3, true}, CheckCase{40, 1, false}));

// Trace with bits 8 to 15 set: {7, 1} touches only bit 7, so it is free, while {7, 2} reaches bit
// 8. {15, 1} hits the last marked bit, and a zero length counts as free. {24, 100} reaches past
// the row yet covers no marked bit.
TEST_P(MaskLineCheckTest, ReportsWhetherTheRunIsClear) {
    MaskLine line(32);
    line.mask(8, 8);
    EXPECT_EQ(line.check(GetParam().x, GetParam().length), GetParam().free);
}

// Label rows span many bytes: one marked bit anywhere in a long run blocks
// it, and runs that end just before it or start just after stay free.
TEST(MaskLineTest, LongRunsFindOneMarkedBitAnywhere) {
    // The bits sit inside a byte, on either side of the 64-bit boundary, and near the row's end.
    // For bit 9, bit - 9 starts the 200-bit run at 0. bit + 1 with length 1023 - bit ends exactly
    // on bit 1023.
    for (uint32_t bit : {9u, 63u, 64u, 71u, 100u, 511u, 900u, 1015u}) {
        MaskLine line(1024);
        line.mask(bit, 1);
        EXPECT_FALSE(line.check(0, 1024)) << bit;
        EXPECT_FALSE(line.check(bit - 9, 200)) << bit;
        EXPECT_TRUE(line.check(0, bit)) << bit;
        EXPECT_TRUE(line.check(bit + 1, 1023 - bit)) << bit;
    }
}

TEST(MaskLineTest, ALongMarkSetsExactlyItsBits) {
    MaskLine line(1024);
    line.mask(5, 1000);
    int set = 0;
    // Casting to uint8_t before the popcount keeps a negative char from sign-extending into extra
    // set bits.
    for (char byte : line.bytes()) set += __builtin_popcount(static_cast<uint8_t>(byte));
    EXPECT_EQ(set, 1000);
    // The mark covers bits 5 to 1004. check(4, 2) overlaps its first bit, 1004 is its last, and
    // bits 1005 to 1023 (19 of them) stay clear.
    EXPECT_TRUE(line.check(0, 5));
    EXPECT_FALSE(line.check(4, 2));
    EXPECT_FALSE(line.check(1004, 1));
    EXPECT_TRUE(line.check(1005, 19));
}

}  // namespace
