/*
 * Copies a Texture2D's texels and sampling settings into a GL texture, creating it on the first
 * upload and refilling it on later ones. One-byte coverage textures are set up to sample as white
 * with the coverage in alpha, so a shader reads them like an RGBA texture. Upload leaves the
 * texture bound to GL_TEXTURE_2D on the active unit and notes the source's version last.
 */
#include "engine/render/GlTexture.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/render/Texture2D.h"

namespace Engine {

GlTexture::~GlTexture()
{
    if (m_id) glDeleteTextures(1, &m_id);
}

void GlTexture::Upload(const Texture2D& texture)
{
    if (!m_id) glGenTextures(1, &m_id);
    glBindTexture(GL_TEXTURE_2D, m_id);
    // Rows are packed: under GL's default alignment of 4, a one-byte row 5 texels wide would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (texture.Format() == TextureFormat::Alpha8) {
#ifdef __EMSCRIPTEN__
        // WebGL has no texture swizzle: luminance-alpha with full luminance samples as white with coverage.
        std::vector<std::uint8_t> luminanceAlpha(pixels.size() * 2, 255);
        // Coverage 128 becomes the pair (255, 128), sampled as (1, 1, 1, 0.502).
        for (std::size_t i = 0; i < pixels.size(); ++i) luminanceAlpha[i * 2 + 1] = pixels[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, texture.Width(), texture.Height(), 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, luminanceAlpha.data());
#else
        // One byte a texel in the driver too; sampled as (1, 1, 1, coverage).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
#ifndef __EMSCRIPTEN__
        // The swizzle stays with the texture object, so it is put back in case an earlier upload
        // held coverage.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
#endif
    }
    const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.WrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Just level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_version = texture.Version();
}

}  // namespace Engine
