/*
 * Recuts a strip of square slices lying side by side into a 3D texture. Upload works out the slice
 * size and count from the strip's shape, gathers each slice's rows into one run of texels, and
 * sends them with the strip's filter and clamped edges.
 */
#include "engine/render/GlVolumeTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/Texture2D.h"

namespace Engine {

GlVolumeTexture::~GlVolumeTexture()
{
    if (m_id) glDeleteTextures(1, &m_id);
}

void GlVolumeTexture::Upload(const Texture2D& strip)
{
    const int side = std::max(strip.Height(), 1);
    // 1024 x 32 gives 32 slices 32 wide; 100 x 32 gives 3 and drops columns 96 to 99. A strip
    // narrower than its height becomes one slice of its own width.
    const int width = std::min(strip.Width(), side);
    const int slices = std::max(strip.Width() / side, 1);
    // Slice by slice, row by row: each slice's rows are a run of the strip's rows.
    const std::size_t stripRow = static_cast<std::size_t>(strip.Width()) * 4;
    // In the 1024 x 32 strip a row is 4096 bytes and a slice's share 128, so row 1 of slice 2 is
    // copied from byte 4096 + 256 = 4352.
    const std::size_t sliceRow = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> texels(sliceRow * static_cast<std::size_t>(side) * static_cast<std::size_t>(slices));
    const std::uint8_t* source = strip.Pixels().data();
    std::uint8_t* out = texels.data();
    for (int z = 0; z < slices; ++z)
        for (int y = 0; y < strip.Height(); ++y, out += sliceRow)
            std::memcpy(out, source + static_cast<std::size_t>(y) * stripRow + static_cast<std::size_t>(z) * sliceRow, sliceRow);

    if (!m_id) glGenTextures(1, &m_id);
    glBindTexture(GL_TEXTURE_3D, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, width, strip.Height(), slices, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const GLint filter = strip.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    m_version = strip.Version();
}

}  // namespace Engine
