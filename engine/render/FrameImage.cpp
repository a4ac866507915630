/*
 * Turns the pixels of the current framebuffer into a picture whose first row is the top one, looks
 * up single pixels in it and saves it as a PNG. ReadFramebuffer hands its rows to the constructor,
 * which makes the picture empty when the byte count doesn't fit the size, so Pixel and WritePng
 * can work from width and height alone.
 */
#include "engine/render/FrameImage.h"

#include <filesystem>
#include <system_error>

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include "engine/reflect/ContentReport.h"

namespace Engine {

FrameImage::FrameImage(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba))
{
    // Four bytes a pixel: 4 x 2 needs 32 bytes, and another count leaves an empty 0 x 0 picture.
    if (m_rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        m_width = m_height = 0;
        m_rgba.clear();
    }
}

FrameImage FrameImage::ReadFramebuffer(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must arrive without padding: with a pack alignment of 8, a row of 3 pixels (12 bytes)
    // would take 16 and run past the end of bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one: with height 3, y 0 takes row 2 and y 2 takes row 0.
        const std::uint8_t* src = bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::uint8_t* dst = topDown.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;  // the screen is opaque whatever blending left in alpha
        }
    }
    return FrameImage(width, height, std::move(topDown));
}

Color FrameImage::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool FrameImage::WritePng(const std::string& path, std::string& error) const
{
    if (Empty()) {
        error = "no picture to write";
        return false;
    }
    const std::filesystem::path target(path);
    // A bare file name has no parent path, so there is no folder to make.
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            error = ContentText("can't create {}: {}", target.parent_path().string(), ec.message());
            return false;
        }
    }
    if (!stbi_write_png(path.c_str(), m_width, m_height, 4, m_rgba.data(), m_width * 4)) {
        error = ContentText("can't write {}", path);
        return false;
    }
    return true;
}

}  // namespace Engine
