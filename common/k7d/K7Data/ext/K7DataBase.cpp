/*
 * Encodes and decodes one tagged record; the base class itself carries no value, so its size is 0
 * and any content it meets is skipped. Encoding first recomputes the size field through the
 * virtual setSize, then writes the header and lets the virtual makeBinary fill the content into a
 * buffer held in m_binary. Decoding runs decodeRecord, then decodeHeaderAndContent, then the
 * header read, then the virtual decodeContent, passing the offset and nesting depth down for log
 * lines and nesting limits. A result of 0 bytes means the decode was refused, and the value and
 * size are then discarded.
 */
#include "K7DataBase.h"

#include <cstdint>
#include <cstring>

#include "K7DataType.h"

// The tag stays "und" with an undefined type code and size 0 until a subclass or a decode sets
// them.
K7DataBase::K7DataBase() : m_type{'u', 'n', 'd'}, m_size(0), m_majorType(K7DATA_TYPE_UND) {}

K7DataBase::~K7DataBase() = default;

uint32_t K7DataBase::getSize() {
    setSize();
    return m_size;
}

uint32_t K7DataBase::getSizeAll() {
    const uint32_t size = getSize();
    // Example: a 300-byte content exceeds SHORT_LIMIT 254, so the header takes 8 bytes and the
    // answer is 308; a 254-byte content gives 258.
    return size + K7DataRecordHeader::lengthFor(size);
}

// Reads the size field as stored, without the recompute that getSize does.
bool K7DataBase::checkSize() { return m_size > SHORT_LIMIT; }

const char* K7DataBase::getBinary() {
    // getSizeAll recomputes every size before writeRecord uses them, so the buffer length matches
    // what is written; the reset frees any earlier buffer and invalidates pointers from it.
    m_binary.reset(new char[getSizeAll()]);
    writeRecord(m_binary.get());
    return m_binary.get();
}

void K7DataBase::setBinary(const char* record) {
    // The record is trusted to be as long as its header says.
    K7DataRecordHeader header;
    // With SIZE_MAX as the length no header check fails, so the header's own record length bounds
    // the decode.
    K7DataRecordHeader::read(record, SIZE_MAX, &header);
    decodeRecord(record, header.recordLength(), 0, 0);
}

const char* K7DataBase::getData() {
    const uint32_t size = getSize();
    // A 0-byte content still gets a 1-byte allocation.
    m_binary.reset(new char[size == 0 ? 1 : size]);
    makeBinary(m_binary.get());
    return m_binary.get();
}

void K7DataBase::setType() {}

void K7DataBase::setType(const char* tag) {
    // Stops at a terminating 0, so that a shorter text is not read past its end.
    size_t i = 0;
    for (; i < sizeof m_type && tag[i] != '\0'; ++i) m_type[i] = tag[i];
    // Example: "ab" gives 'a', 'b', 0.
    for (; i < sizeof m_type; ++i) m_type[i] = '\0';
}

void K7DataBase::setType(const std::string& tag) {
    // Unlike the char* overload, a 0 inside the string does not stop the copy.
    for (size_t i = 0; i < sizeof m_type; ++i) m_type[i] = i < tag.size() ? tag[i] : '\0';
}

void K7DataBase::setSize() { m_size = 0; }

void K7DataBase::setFromBinary(const char* content) {
    // The content stands alone here, so offset and depth start at 0.
    if (!decodeContent(content, 0, 0)) resetValue();
}

void K7DataBase::makeBinary(char*) {}

void K7DataBase::setMajorType() { m_majorType = K7DATA_TYPE_UND; }

void K7DataBase::clear() { m_binary.reset(); }

bool K7DataBase::setBinaryBounded(const char* buffer, size_t length) {
    // A null buffer with length 0 goes on to decodeRecord, where the header read refuses it as cut
    // before touching any byte.
    if (buffer == nullptr && length != 0) {
        refuse("Refused record: no buffer.", 0, "length:", length);
        discardValue();
        return false;
    }
    // The decode has succeeded only when the record spanned some bytes; anything after the record
    // is ignored.
    return decodeRecord(buffer, length, 0, 0) != 0;
}

bool K7DataBase::decodeContent(const char*, size_t offset, unsigned) {
    // A record without a value carries no content; whatever stands there is
    // skipped so that the records after it stay aligned.
    if (m_size != 0) {
        K7D_LOG_WARNING("Skipped the content of a record without a value.", " tag:", printableType(),
                        "offset:", offset, "length:", m_size);
        // The parent steps by the header's record length, so skipping needs no reading here; a
        // later encode then writes an empty content.
        m_size = 0;
    }
    return true;
}

void K7DataBase::resetValue() {}

void K7DataBase::discardValue() {
    // The virtual reset runs first, so a group loses its children as well as its size.
    resetValue();
    m_size = 0;
}

std::string K7DataBase::printableType() const {
    // All three bytes are kept, 0 included; example: 'a', 'b', 0 prints "ab?".
    std::string text(m_type, sizeof m_type);
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return text;
}

size_t K7DataBase::decodeRecord(const char* record, size_t length, size_t offset, unsigned depth) {
    // The type code is set before decoding, so it matches the class even when the record is
    // refused.
    setMajorType();
    const size_t used = decodeHeaderAndContent(record, length, offset, depth);
    if (used == 0) discardValue();
    return used;
}

size_t K7DataBase::decodeHeaderAndContent(const char* record, size_t length, size_t offset,
                                          unsigned depth) {
    K7DataRecordHeader header;
    const K7DataRecordHeader::Fault fault = K7DataRecordHeader::read(record, length, &header);
    // A header too short to hold a tag leaves the old tag; otherwise the tag is copied, so the
    // refusal log names the record that was cut.
    if (fault != K7DataRecordHeader::Fault::HEADER_CUT) {
        std::memcpy(m_type, header.tag(), sizeof m_type);  // any three bytes, 0 included
    }
    if (fault != K7DataRecordHeader::Fault::NONE) {
        refuseHeader(fault, header, offset, length);
        return 0;
    }
    // Set before decodeContent, because subclasses take their content length from the size field.
    m_size = header.contentLength();
    // The offset moves past the header so that content log lines point at the content.
    if (!decodeContent(record + header.headerLength(), offset + header.headerLength(), depth)) {
        return 0;
    }
    // The parent adds this header-plus-content length to reach the next sibling.
    return header.recordLength();
}

void K7DataBase::refuseHeader(K7DataRecordHeader::Fault fault, const K7DataRecordHeader& header,
                              size_t offset, size_t length) const {
    switch (fault) {
        case K7DataRecordHeader::Fault::HEADER_CUT:
            refuse("Refused record: header runs past the end of its parent.", offset,
                   "bytes left:", length);
            break;
        case K7DataRecordHeader::Fault::LONG_HEADER_CUT:
            refuse("Refused record: long header runs past the end of its parent.", offset,
                   "bytes left:", length);
            break;
        case K7DataRecordHeader::Fault::CONTENT_CUT:
            refuse("Refused record: content runs past the end of its parent.", offset, "length:",
                   header.contentLength(), "bytes left:", length - header.headerLength());
            break;
        case K7DataRecordHeader::Fault::NONE:
            break;
    }
}

uint32_t K7DataBase::writeRecord(char* out) {
    // Uses the size field as stored, so getSize must have run first, as it does through getSizeAll
    // in getBinary.
    const uint32_t header = K7DataRecordHeader::write(out, m_type, m_size);
    makeBinary(out + header);
    return header + m_size;
}
