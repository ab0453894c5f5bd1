#include "PixelBufferPool.h"

#include <utility>

namespace qiv {

std::vector<uint8_t> PixelBufferPool::take(size_t bytes) {
    auto best = m_buffers.end();
    for (auto buffer = m_buffers.begin(); buffer != m_buffers.end(); ++buffer) {
        if (buffer->size() >= bytes && (best == m_buffers.end() || buffer->size() < best->size())) {
            best = buffer;
        }
    }
    if (best == m_buffers.end()) return std::vector<uint8_t>(bytes);
    std::vector<uint8_t> taken = std::move(*best);
    m_buffers.erase(best);
    m_keptBytes -= taken.size();
    // Shrinking keeps the allocation and writes nothing.
    taken.resize(bytes);
    return taken;
}

void PixelBufferPool::giveBack(std::vector<uint8_t> buffer) {
    // A buffer keeps its size, so that a later take shrinks it instead of
    // filling it.
    if (buffer.empty() || m_keptBytes + buffer.size() > kMaxBytes) return;
    m_keptBytes += buffer.size();
    m_buffers.push_back(std::move(buffer));
}

void PixelBufferPool::clear() {
    m_buffers.clear();
    m_keptBytes = 0;
}

}  // namespace qiv
