/*
 * Turns UTF-8 text into positioned glyph quads, or just measures it. Both paths decode the bytes
 * to code points, split them into lines and add up glyph advances from the atlas; measuring breaks
 * only at newlines, while layout can also wrap to the rectangle's width. The y axis points up, so
 * the first baseline lies one ascent below the top of the block and later lines have smaller y.
 */
#include "engine/render/TextLayout.h"

#include <cmath>
#include <string>

#include "engine/render/FontAtlas.h"

namespace Engine {
namespace {

// A character missing from the atlas counts as zero wide, matching Layout, which skips it without
// moving the pen.
float Advance(const FontAtlas& atlas, char32_t c)
{
    const FontAtlas::Glyph* g = atlas.Find(c);
    return g ? g->advance : 0.0f;
}

float Width(const FontAtlas& atlas, const std::u32string& line)
{
    float w = 0.0f;
    for (char32_t c : line) w += Advance(atlas, c);
    return w;
}

/// Splits at '\n' and, when `maxWidth` > 0, before words that would pass it (a word longer than the
/// width keeps a line of its own).
std::vector<std::u32string> Lines(const FontAtlas& atlas, const std::u32string& text, float maxWidth)
{
    // Starts with one empty line, so even empty text yields a line and the callers' `lines.size()
    // - 1` can't wrap around.
    std::vector<std::u32string> lines(1);
    float width = 0.0f;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.emplace_back();
            width = 0.0f;
            ++i;
            continue;
        }
        // With a width limit only spaces come this way, so they never cause a break themselves and
        // may run past the limit.
        if (maxWidth <= 0.0f || c == U' ') {
            lines.back() += c;
            width += Advance(atlas, c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n') ++end;
        const std::u32string word = text.substr(i, end - i);
        const float wordWidth = Width(atlas, word);
        // With a limit of 100, a line at 70 and a word of 40, 110 passes the limit and the word
        // moves down. Requiring `width > 0` stops an overlong word at the start of a line from
        // leaving an empty line above it. Spaces before the break are dropped so they don't shift
        // centred or right-aligned lines.
        if (width > 0.0f && width + wordWidth > maxWidth) {
            while (!lines.back().empty() && lines.back().back() == U' ') lines.back().pop_back();
            lines.emplace_back();
            width = 0.0f;
        }
        lines.back() += word;
        width += wordWidth;
        i = end;
    }
    return lines;
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one.
        // A stray continuation byte gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each following byte adds six. For C3 A9, 3 shifted
        // by six plus 0x29 gives 0xE9, "é".
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives
        // U+FFFD and then "A".
        if (!valid) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

glm::vec2 TextLayout::Measure(const FontAtlas& atlas, std::string_view text, float lineSpacing)
{
    const auto lines = Lines(atlas, Decode(text), 0.0f);
    float width = 0.0f;
    for (const auto& line : lines) width = std::max(width, Width(atlas, line));
    const float lineHeight = atlas.LineHeight() * lineSpacing;
    // Line height counts only between baselines: ascent 12, descent -4, line height 20 and three
    // lines give 16 + 40 = 56.
    return {width, atlas.Ascent() - atlas.Descent() + lineHeight * static_cast<float>(lines.size() - 1)};
}

std::vector<TextLayout::GlyphQuad> TextLayout::Layout(const FontAtlas& atlas, std::string_view text, const glm::vec2& rectMin,
                                                      const glm::vec2& rectMax, const Settings& settings)
{
    // A limit of 0 means no wrapping, so a rectangle without width doesn't wrap either.
    const auto lines = Lines(atlas, Decode(text), settings.wrap ? rectMax.x - rectMin.x : 0.0f);
    const float lineHeight = atlas.LineHeight() * settings.lineSpacing;
    const float blockHeight = atlas.Ascent() - atlas.Descent() + lineHeight * static_cast<float>(lines.size() - 1);
    float top = rectMax.y;
    // Half the block goes above the rectangle's centre: for y from 0 to 100 and a block of 40, the
    // top is 70. Text larger than the rectangle sticks out, as nothing is clipped.
    if (settings.vertical == VerticalAlign::Middle) top = (rectMin.y + rectMax.y + blockHeight) * 0.5f;
    else if (settings.vertical == VerticalAlign::Bottom) top = rectMin.y + blockHeight;

    std::vector<GlyphQuad> quads;
    float baseline = std::round(top - atlas.Ascent());
    for (const auto& line : lines) {
        const float width = Width(atlas, line);
        float pen = rectMin.x;
        if (settings.horizontal == HorizontalAlign::Center) pen = (rectMin.x + rectMax.x - width) * 0.5f;
        else if (settings.horizontal == HorizontalAlign::Right) pen = rectMax.x - width;
        for (char32_t c : line) {
            const FontAtlas::Glyph* g = atlas.Find(c);
            if (!g) continue;
            // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors
            // don't add up along the line.
            const glm::vec2 origin(std::round(pen), baseline);
            // Glyphs with an empty box, such as a space usually has, give no quad but still
            // advance the pen.
            if (g->max.x > g->min.x && g->max.y > g->min.y) quads.push_back({origin + g->min, origin + g->max, g->uv});
            pen += g->advance;
        }
        // Rounding at every line keeps the spacing even: with a line height of 20.4, baselines run
        // 100, 80, 60.
        baseline = std::round(baseline - lineHeight);
    }
    return quads;
}

}  // namespace Engine
