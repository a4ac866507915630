#pragma once

#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace Engine {

class Texture2D;

/// A font baked at one pixel size: an Alpha8 texture of glyph coverage (sampled white, coverage in alpha) and each
/// glyph's box and advance in pixels. Made by Font::Atlas; shared, never changed after baking.
class FontAtlas {
public:
    /// One baked character.
    struct Glyph {
        /// The glyph's box relative to the pen on the baseline, in pixels, y upward.
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        /// Texture coordinates (u0, v0, u1, v1) of the box, v from the bottom.
        glm::vec4 uv{0.0f};
        /// How far the pen moves after the glyph.
        float advance = 0.0f;
    };

    FontAtlas(int pixelSize, float ascent, float descent, float lineGap, std::shared_ptr<Texture2D> texture,
              std::unordered_map<char32_t, Glyph> glyphs);

    /// The em size in pixels the font was baked at.
    int PixelSize() const { return m_pixelSize; }
    /// Height above the baseline of the tallest glyphs, in pixels.
    float Ascent() const { return m_ascent; }
    /// Depth below the baseline (negative), in pixels.
    float Descent() const { return m_descent; }
    /// Distance between the baselines of two lines.
    float LineHeight() const { return m_ascent - m_descent + m_lineGap; }
    const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    /// The glyph of a character; characters the atlas lacks give the glyph of '?'; nullptr if even that is missing.
    const Glyph* Find(char32_t character) const;

private:
    int m_pixelSize;
    float m_ascent;
    float m_descent;
    float m_lineGap;
    std::shared_ptr<Texture2D> m_texture;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

}  // namespace Engine
