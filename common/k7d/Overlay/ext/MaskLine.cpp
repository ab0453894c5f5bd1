/*
 * Reads and sets runs of bits in one bitmap row. getBitLine turns a pixel run into a byte span
 * with partial masks for its first and last byte, and check and mask both work from that span:
 * first byte, whole bytes between, last byte. Bytes past the row read as 0 and are never written.
 */
#include "MaskLine.h"

#include <cstring>

MaskLine::MaskLine(uint32_t width) { init(width); }

void MaskLine::init(uint32_t width) { m_bits.assign(width / 8, '\0'); }

void MaskLine::clear() { m_bits.clear(); }

void MaskLine::getBitLine(uint32_t x, uint32_t length, _BitLine& line) const {
    const uint64_t end = static_cast<uint64_t>(x) + length;
    line.first = x / 8;
    line.last = static_cast<size_t>(end / 8);
    // Bits from x to the end of its byte: x = 5 gives 0x07.
    line.firstMask = static_cast<uint8_t>(0xFF >> (x % 8));
    if (line.last > m_bits.size()) {
        line.last = m_bits.size();
        line.lastMask = 0xFF;
    } else {
        // Bits before the exclusive end: x = 5, length 10 gives end 15, byte 1, mask 0xFE; an end
        // on a byte boundary gives 0, so that byte adds nothing.
        line.lastMask = static_cast<uint8_t>(0xFF00 >> (end % 8));
    }
}

uint8_t MaskLine::byteAt(size_t index) const {
    return index < m_bits.size() ? static_cast<uint8_t>(m_bits[index]) : 0;
}

bool MaskLine::check(uint32_t x, uint32_t length) const {
    _BitLine line;
    getBitLine(x, length, line);
    if (line.first > m_bits.size()) return false;
    // A run inside one byte needs both masks: x = 2, length 3 gives 0x3F & 0xF8 = 0x38, bits 2 to
    // 4. A zero length gives an empty mask, so it is free.
    if (line.first == line.last) return (byteAt(line.first) & line.firstMask & line.lastMask) == 0;
    if ((byteAt(line.first) & line.firstMask) != 0) return false;
    return bytesClear(line.first + 1, line.last) && (byteAt(line.last) & line.lastMask) == 0;
}

bool MaskLine::bytesClear(size_t begin, size_t end) const {
    // A label's rows span dozens of bytes: they are tested a word at a time.
    const char* bytes = m_bits.data();
    size_t i = begin;
    // memcpy reads each 8-byte word at any alignment; the tail is tested byte by byte.
    for (; i + sizeof(uint64_t) <= end; i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word != 0) return false;
    }
    for (; i < end; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

void MaskLine::mask(uint32_t x, uint32_t length) {
    _BitLine line;
    getBitLine(x, length, line);
    if (line.first >= m_bits.size()) return;
    if (line.first == line.last) {
        m_bits[line.first] = static_cast<char>(m_bits[line.first] | (line.firstMask & line.lastMask));
        return;
    }
    m_bits[line.first] = static_cast<char>(m_bits[line.first] | line.firstMask);
    if (line.last > line.first + 1) {
        std::memset(&m_bits[line.first + 1], 0xFF, line.last - line.first - 1);
    }
    if (line.last < m_bits.size()) m_bits[line.last] = static_cast<char>(m_bits[line.last] | line.lastMask);
}
