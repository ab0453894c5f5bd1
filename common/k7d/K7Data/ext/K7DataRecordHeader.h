#ifndef TOLKMAPS_K7D_K7DATARECORDHEADER_H
#define TOLKMAPS_K7D_K7DATARECORDHEADER_H

#include <cstddef>
#include <cstdint>
#include <string>

// The header of one encoded record: the three-byte tag, then a length byte
// that holds the content length L when L <= 254, or 255 followed by L as a
// little-endian uint32. Every reader and writer of that header goes through
// here, so that its bounds are checked in one place.
class K7DataRecordHeader {
public:
    // Length of the short and the long header.
    static constexpr uint32_t SHORT_LENGTH = 4;
    static constexpr uint32_t LONG_LENGTH = 8;
    // The largest content length that the short header holds.
    static constexpr uint32_t SHORT_LIMIT = 254;
    // The length byte that marks the long header.
    static constexpr uint8_t LONG_MARK = 0xFF;

    // Why a header could not be read.
    enum class Fault {
        NONE,
        // Fewer bytes than a short header.
        HEADER_CUT,
        // A long header marked, fewer bytes than one.
        LONG_HEADER_CUT,
        // The content runs past the bytes given.
        CONTENT_CUT,
    };

    // Reads the header at the start of `record`, of which `length` bytes may
    // be read, and checks that the content fits in them too. Never reads past
    // `length`. On a fault `header` keeps what was read before it (the tag,
    // and the lengths once the length byte or field was read).
    static Fault read(const char* record, size_t length, K7DataRecordHeader* header);

    // The header length for a content of `contentLength` bytes.
    static uint32_t lengthFor(uint32_t contentLength) {
        return contentLength > SHORT_LIMIT ? LONG_LENGTH : SHORT_LENGTH;
    }
    // Writes the header of a record with `tag` (three bytes) and a content of
    // `contentLength` bytes; answers the bytes written (lengthFor of it).
    static uint32_t write(char* out, const char* tag, uint32_t contentLength);
    // The same header as a string.
    static std::string encode(const char* tag, uint32_t contentLength);

    // The three tag bytes, not terminated.
    const char* tag() const { return m_tag; }
    // Whether the tag is `tag` (three characters).
    bool hasTag(const char* tag) const;
    uint32_t headerLength() const { return m_headerLength; }
    uint32_t contentLength() const { return m_contentLength; }
    // Header and content.
    size_t recordLength() const { return static_cast<size_t>(m_headerLength) + m_contentLength; }

private:
    char m_tag[3] = {0, 0, 0};
    uint32_t m_headerLength = 0;
    uint32_t m_contentLength = 0;
};

#endif
