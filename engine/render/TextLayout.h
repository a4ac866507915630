#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class FontAtlas;

/// Places the glyphs of a UTF-8 text inside a rectangle of screen pixels (y upward): lines break at
/// '\n' and, with wrapping, between words that would overflow the width. Glyphs land on whole pixels.
class TextLayout {
public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };
    struct Settings {
        HorizontalAlign horizontal = HorizontalAlign::Left;
        VerticalAlign vertical = VerticalAlign::Top;
        bool wrap = false;
        /// Multiplies the font's line height.
        float lineSpacing = 1.0f;
    };
    /// One glyph's box on the screen and its texture coordinates (u0, v0, u1, v1).
    struct GlyphQuad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec4 uv{0.0f};
    };

    /// The glyph boxes of `text` laid out in the rectangle [rectMin, rectMax]; text may overflow it.
    static std::vector<GlyphQuad> Layout(const FontAtlas& atlas, std::string_view text, const glm::vec2& rectMin,
                                         const glm::vec2& rectMax, const Settings& settings);
    /// Width of the widest line and height of all lines, without wrapping.
    static glm::vec2 Measure(const FontAtlas& atlas, std::string_view text, float lineSpacing = 1.0f);
    /// The characters of a UTF-8 text; malformed bytes become U+FFFD.
    static std::u32string Decode(std::string_view text);
};

}  // namespace Engine
