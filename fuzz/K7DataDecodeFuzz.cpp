// Feeds arbitrary bytes to the record header reader and the bounded record
// decoder. A header read must lie within the bytes and write back as it
// stood; whatever the decoder accepts must encode to a record that decodes
// again and encodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "K7DataCtg.h"
#include "K7DataRecordHeader.h"

namespace {

std::string encode(K7DataCtg& root) { return std::string(root.getBinary(), root.getSizeAll()); }

void checkHeader(const char* bytes, size_t size) {
    K7DataRecordHeader header;
    if (K7DataRecordHeader::read(bytes, size, &header) != K7DataRecordHeader::Fault::NONE) return;
    if (header.recordLength() > size) std::abort();
    const std::string written = K7DataRecordHeader::encode(header.tag(), header.contentLength());
    // A long header of a short content is read but written short.
    if (written.size() != header.headerLength()) return;
    if (written.compare(0, written.size(), bytes, written.size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkHeader(reinterpret_cast<const char*>(data), size);
    K7DataCtg root;
    if (!root.setBinaryBounded(reinterpret_cast<const char*>(data), size)) return 0;
    const std::string first = encode(root);
    K7DataCtg again;
    if (!again.setBinaryBounded(first.data(), first.size())) std::abort();
    if (encode(again) != first) std::abort();
    return 0;
}
