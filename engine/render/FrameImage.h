#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace Engine {

/// A picture read back from the renderer: RGBA bytes, rows from the top (as in PNG files).
class FrameImage {
public:
    FrameImage() = default;
    FrameImage(int width, int height, std::vector<std::uint8_t> rgba);

    /// Reads the current framebuffer (the frame just drawn, before the swap) of the current GL context.
    static FrameImage ReadFramebuffer(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    const std::vector<std::uint8_t>& Pixels() const { return m_rgba; }
    /// The pixel at (x, y) counted from the top-left corner; transparent black outside the image.
    Color Pixel(int x, int y) const;
    /// The pixel at screen point (x, y) counted from the bottom-left corner (as pointers and the canvas).
    Color ScreenPixel(int x, int y) const { return Pixel(x, m_height - 1 - y); }
    /// Writes a PNG, creating missing folders; false and `error` when it can't.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

}  // namespace Engine
