/*
 * Tests K7DataRecordHeader::read and encode. A header is a 3-byte tag plus a length byte, which
 * holds lengths up to 254 directly. A length byte of 255 is followed by a 4-byte little-endian
 * length, making an 8-byte header. read reports which part was cut short, and encode writes the
 * form that read accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K7DataRecordHeader.h"
#include "K7DataTestSupport.h"

namespace {

using Fault = K7DataRecordHeader::Fault;

struct HeaderCase {
    const char* name;
    std::string bytes;
    Fault fault;
    // Lengths are compared only for cases that read without a fault.
    uint32_t headerLength;  // checked without a fault
    uint32_t contentLength;
};

TEST(K7DataRecordHeaderTest, ReadsTheShortAndTheLongFormWithinTheBytesGiven) {
    // Tag, 255 mark, 300 as four bytes, then the 300 content bytes: header 8, record 308.
    const std::string long300 = "ctg" + u8(255) + u32le(300) + std::string(300, 'x');
    const std::vector<HeaderCase> cases = {
        {"empty", "", Fault::HEADER_CUT, 0, 0},
        {"tag and no length byte", "ctg", Fault::HEADER_CUT, 0, 0},
        {"empty content", "ctg" + u8(0), Fault::NONE, 4, 0},
        {"short form, bytes after it", "txt" + u8(2) + "abcd", Fault::NONE, 4, 2},
        {"largest short form", "txt" + u8(254) + std::string(254, 'x'), Fault::NONE, 4, 254},
        {"short content cut", "txt" + u8(3) + "ab", Fault::CONTENT_CUT, 0, 0},
        {"long mark without its length", "ctg" + u8(255) + u16le(1), Fault::LONG_HEADER_CUT, 0, 0},
        {"long form", long300, Fault::NONE, 8, 300},
        {"long content cut", long300.substr(0, long300.size() - 1), Fault::CONTENT_CUT, 0, 0},
        {"length beyond any buffer", "ctg" + u8(255) + u32le(0xFFFFFFFFu), Fault::CONTENT_CUT, 0,
         0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        K7DataRecordHeader header;
        // The whole header and content must fit in the bytes given; bytes after them are allowed.
        ASSERT_EQ(K7DataRecordHeader::read(c.bytes.data(), c.bytes.size(), &header), c.fault);
        if (c.fault != Fault::NONE) continue;
        EXPECT_TRUE(header.hasTag(c.bytes.substr(0, 3).c_str()));
        EXPECT_EQ(header.headerLength(), c.headerLength);
        EXPECT_EQ(header.contentLength(), c.contentLength);
        // Summed in size_t.
        EXPECT_EQ(header.recordLength(), size_t{c.headerLength} + c.contentLength);
    }
}

TEST(K7DataRecordHeaderTest, WritesTheFormTheReaderReadsBack) {
    // The lengths straddle the 254/255 switch between short and long form.
    for (uint32_t length : {0u, 1u, 254u, 255u, 256u, 70000u}) {
        SCOPED_TRACE(length);
        const std::string header = K7DataRecordHeader::encode("lgt", length);
        EXPECT_EQ(header.size(), length <= 254 ? 4u : 8u);
        const std::string bytes = header + std::string(length, 'x');
        K7DataRecordHeader read;
        ASSERT_EQ(K7DataRecordHeader::read(bytes.data(), bytes.size(), &read), Fault::NONE);
        EXPECT_TRUE(read.hasTag("lgt"));
        EXPECT_FALSE(read.hasTag("ctg"));
        EXPECT_EQ(read.contentLength(), length);
        EXPECT_EQ(read.recordLength(), bytes.size());
    }
}

}  // namespace
