#include "PixelBufferPool.h"

#include <utility>

namespace qiv {

std::vector<uint8_t> PixelBufferPool::take(size_t bytes) {
    auto best = m_buffers.end();
    for (auto buffer = m_buffers.begin(); buffer != m_buffers.end(); ++buffer) {
        if (buffer->capacity() >= bytes &&
            (best == m_buffers.end() || buffer->capacity() < best->capacity())) {
            best = buffer;
        }
    }
    if (best == m_buffers.end()) return std::vector<uint8_t>(bytes);
    std::vector<uint8_t> taken = std::move(*best);
    m_buffers.erase(best);
    m_keptBytes -= taken.capacity();
    // Within its allocation: shrinking writes nothing, growing writes only
    // the bytes added.
    taken.resize(bytes);
    return taken;
}

void PixelBufferPool::giveBack(std::vector<uint8_t> buffer) {
    // A buffer keeps its contents, so that a later take writes as little
    // as it can.
    if (buffer.capacity() == 0 || m_keptBytes + buffer.capacity() > kMaxBytes) return;
    m_keptBytes += buffer.capacity();
    m_buffers.push_back(std::move(buffer));
}

void PixelBufferPool::clear() {
    m_buffers.clear();
    m_keptBytes = 0;
}

}  // namespace qiv
