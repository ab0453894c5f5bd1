/*
 * Reads and writes the record header, checking bounds in order: that a short header fits, that a
 * long header fits when the length byte is 0xFF, and that the content fits in what remains.
 */
#include "K7DataRecordHeader.h"

#include <cstring>

#include "K7DataBytes.h"

K7DataRecordHeader::Fault K7DataRecordHeader::read(const char* record, size_t length,
                                                   K7DataRecordHeader* header) {
    // Nothing is read, the tag included.
    if (length < SHORT_LENGTH) return Fault::HEADER_CUT;
    std::memcpy(header->m_tag, record, sizeof header->m_tag);
    const auto lengthByte = static_cast<uint8_t>(record[3]);
    // Example: a length byte of 0xFF means the 4 bytes after it hold the content length, so the
    // header is 8 bytes long.
    if (lengthByte == LONG_MARK) {
        if (length < LONG_LENGTH) return Fault::LONG_HEADER_CUT;
        header->m_headerLength = LONG_LENGTH;
        header->m_contentLength = K7DataBytes::load<uint32_t>(record + SHORT_LENGTH);
    } else {
        header->m_headerLength = SHORT_LENGTH;
        header->m_contentLength = lengthByte;
    }
    // This cannot wrap, since length is at least the header length here; example: length 10, short
    // header, content 7 is greater than 6, so CONTENT_CUT.
    if (header->m_contentLength > length - header->m_headerLength) return Fault::CONTENT_CUT;
    return Fault::NONE;
}

uint32_t K7DataRecordHeader::write(char* out, const char* tag, uint32_t contentLength) {
    std::memcpy(out, tag, 3);
    // Example: 254 fits in the length byte; 255 writes the 0xFF mark and a 4-byte length.
    if (lengthFor(contentLength) == SHORT_LENGTH) {
        out[3] = static_cast<char>(contentLength);
        return SHORT_LENGTH;
    }
    out[3] = static_cast<char>(LONG_MARK);
    K7DataBytes::store<uint32_t>(out + SHORT_LENGTH, contentLength);
    return LONG_LENGTH;
}

std::string K7DataRecordHeader::encode(const char* tag, uint32_t contentLength) {
    char bytes[LONG_LENGTH];
    // The buffer is sized for a long header; the string keeps only the bytes written.
    return std::string(bytes, write(bytes, tag, contentLength));
}

bool K7DataRecordHeader::hasTag(const char* tag) const {
    return std::memcmp(m_tag, tag, sizeof m_tag) == 0;
}
