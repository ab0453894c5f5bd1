/*
 * Wraps one already-encoded record so it can be written out unchanged. The constructor checks the
 * parsed header against the buffer length and keeps a pointer to the content. setSize reports the
 * content length, and makeBinary copies those bytes.
 */
#include "EncodedRecord.h"

#include <cstring>
#include <stdexcept>

namespace tolkmaps::service {

EncodedRecord::EncodedRecord(const char* record, size_t length) {
    K7DataRecordHeader header;
    const K7DataRecordHeader::Fault fault = K7DataRecordHeader::read(record, length, &header);
    if (fault == K7DataRecordHeader::Fault::HEADER_CUT ||
        fault == K7DataRecordHeader::Fault::LONG_HEADER_CUT) {
        throw std::invalid_argument("record shorter than its header");
    }
    const size_t contentBytes = length - header.headerLength();
    // Equality rejects both short and trailing bytes: a header that declares 100 content bytes in
    // a buffer holding 104 after the header throws.
    if (fault == K7DataRecordHeader::Fault::CONTENT_CUT || header.contentLength() != contentBytes) {
        throw std::invalid_argument("record length " + std::to_string(header.contentLength()) +
                                    " does not match its " + std::to_string(contentBytes) +
                                    " content bytes");
    }
    // The record type is the first three bytes of the header's tag.
    setType(std::string(header.tag(), 3));
    m_content = record + header.headerLength();
    m_contentLength = header.contentLength();
    // The size counts only the content, since the encoder writes the header itself from that
    // length.
    m_size = m_contentLength;
}

void EncodedRecord::setSize() { m_size = m_contentLength; }

void EncodedRecord::makeBinary(char* out) { std::memcpy(out, m_content, m_contentLength); }

}  // namespace tolkmaps::service
