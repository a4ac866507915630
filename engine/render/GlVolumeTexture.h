#pragma once

#include <cstdint>

namespace Engine {

class Texture2D;

/// A Texture2D strip read as a 3D texture for `sampler3D` uniforms: the strip holds square slices of
/// Height() x Height() texels side by side along its width, slice k at columns k * Height() onward, so
/// a 32-step colour lookup is 1024 x 32 and becomes 32 x 32 x 32. Sampling between the slices then
/// happens in the sampler (one trilinear read) instead of two reads mixed in the shader. Columns past
/// the last whole slice are left out; coordinates clamp to the edge texels. Needs the GL context it was
/// made in; owned by the renderer's cache.
class GlVolumeTexture {
public:
    GlVolumeTexture() = default;
    ~GlVolumeTexture();
    GlVolumeTexture(const GlVolumeTexture&) = delete;
    GlVolumeTexture& operator=(const GlVolumeTexture&) = delete;

    /// Uploads (again) the strip's texels as slices, with its filter mode.
    void Upload(const Texture2D& strip);
    unsigned Id() const { return m_id; }
    std::uint64_t UploadedVersion() const { return m_version; }

private:
    unsigned m_id = 0;
    std::uint64_t m_version = ~0ull;
};

}  // namespace Engine
