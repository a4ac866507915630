/*
 * Streams short-lived data through one GL buffer used as a ring of parts. Write rounds the size
 * up, moves to the next part when the current one has no room, and copies to the head; fences keep
 * it off bytes the GPU may still read. Growing replaces the storage and its contents, so draw from
 * a write before making the next one.
 */
#include "engine/render/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>

namespace Engine {
namespace {

constexpr std::size_t Alignment = 16;
/// Longest wait for the driver to finish reading a part; it is one or two frames old by then.
constexpr GLuint64 PartWaitLimitNs = 1'000'000'000;

}  // namespace

GlStreamBuffer::GlStreamBuffer(unsigned target, std::size_t initialBytes) : m_target(target)
{
    glGenBuffers(1, &m_buffer);
    Allocate(std::max<std::size_t>(initialBytes, Parts * Alignment));
}

GlStreamBuffer::~GlStreamBuffer()
{
    ReleaseFences();
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

void GlStreamBuffer::ReleaseFences()
{
    for (void*& fence : m_fences) {
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
}

void GlStreamBuffer::Allocate(std::size_t capacity)
{
    ReleaseFences();
    // Rounded up to a multiple of 48 (3 parts of 16): 1000 becomes 1008 with parts of 336, so each
    // part starts on a multiple of 16.
    m_capacity = (capacity + Parts * Alignment - 1) / (Parts * Alignment) * (Parts * Alignment);
    m_head = 0;
    m_part = -1;
    glBindBuffer(m_target, m_buffer);
    glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_DYNAMIC_DRAW);
}

std::size_t GlStreamBuffer::Write(const void* data, std::size_t bytes)
{
    // 20 bytes take 32. An empty write still takes 16, as mapping a range of length 0 is an error
    // in GL.
    const std::size_t aligned = std::max((bytes + Alignment - 1) / Alignment * Alignment, Alignment);
    // With parts of 336 a write of 400 asks for 2400 bytes, giving parts of 800 that hold two such
    // writes.
    if (aligned > PartSize()) Allocate(aligned * Parts * 2);
    glBindBuffer(m_target, m_buffer);

    const std::size_t part = PartSize();
    if (m_part < 0 || m_head + aligned > static_cast<std::size_t>(m_part + 1) * part) {
        // A write never straddles two parts: the rest of this one is left unused.
#if !defined(__EMSCRIPTEN__)
        if (m_part >= 0) {
            void*& left = m_fences[static_cast<std::size_t>(m_part)];
            if (left) glDeleteSync(static_cast<GLsync>(left));
            // The fence comes after the commands issued so far, among them the draws that read
            // this part.
            left = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        }
        m_part = (m_part + 1) % Parts;
        if (void*& entered = m_fences[static_cast<std::size_t>(m_part)]) {
            // The flush bit sends the fence to the GPU if it is still queued; without it the wait
            // could last to its limit.
            glClientWaitSync(static_cast<GLsync>(entered), GL_SYNC_FLUSH_COMMANDS_BIT, PartWaitLimitNs);
            glDeleteSync(static_cast<GLsync>(entered));
            entered = nullptr;
        }
#else
        // WebGL has no waiting on fences and no mapped buffers: the browser orders the uploads.
        m_part = (m_part + 1) % Parts;
#endif
        m_head = static_cast<std::size_t>(m_part) * part;
    }
    const std::size_t offset = m_head;
#if defined(__EMSCRIPTEN__)
    glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
#else
    // Unsynchronized mapping skips the driver's own waiting, which the fences above replace.
    void* target = glMapBufferRange(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(aligned),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(m_target);
    } else {
        glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    }
#endif
    m_head = offset + aligned;
    return offset;
}

}  // namespace Engine
