#pragma once

#include <cstdint>

namespace Engine {

class Texture2D;

/// A Texture2D's texels in GL. Needs the GL context it was made in; owned by the renderer's cache.
class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    /// Uploads (again) the texels and sampling settings.
    void Upload(const Texture2D& texture);
    unsigned Id() const { return m_id; }
    std::uint64_t UploadedVersion() const { return m_version; }

private:
    unsigned m_id = 0;
    std::uint64_t m_version = ~0ull;
};

}  // namespace Engine
