#pragma once

#include <array>
#include <cstddef>

namespace Engine {

/// One GL buffer that per-frame geometry is streamed through: each write lands after the last one,
/// in memory the driver no longer reads, without re-specifying the buffer (which makes the driver
/// keep every orphaned copy until the frames reading it are done). The buffer is cut into three
/// parts written in turn; leaving a part sets a fence, and entering it again first waits for that
/// fence, so a write never waits for the draws it follows. The buffer grows (rarely) when one write
/// needs more than a part holds. Needs the GL context it was made in.
class GlStreamBuffer {
public:
    /// `target` is the GL binding point (GL_ARRAY_BUFFER); `initialBytes` the first size of the whole buffer.
    GlStreamBuffer(unsigned target, std::size_t initialBytes);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    /// Copies `bytes` of `data` into the buffer, leaves it bound to the target and returns the byte
    /// offset of the copy (a multiple of 16).
    std::size_t Write(const void* data, std::size_t bytes);

    unsigned Id() const { return m_buffer; }
    std::size_t Capacity() const { return m_capacity; }

private:
    static constexpr int Parts = 3;

    void Allocate(std::size_t capacity);
    void ReleaseFences();
    std::size_t PartSize() const { return m_capacity / Parts; }

    unsigned m_target;
    unsigned m_buffer = 0;
    std::size_t m_capacity = 0;
    std::size_t m_head = 0;
    /// The part the writes are in; -1 before the first.
    int m_part = -1;
    /// Fences (GLsync) set when the writes left each part; null for parts not used since.
    std::array<void*, Parts> m_fences{};
};

}  // namespace Engine
