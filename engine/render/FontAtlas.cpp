/*
 * Holds the result of one bake and looks up glyphs in it, with '?' standing in for characters it
 * lacks.
 */
#include "engine/render/FontAtlas.h"

#include "engine/render/Texture2D.h"

namespace Engine {

FontAtlas::FontAtlas(int pixelSize, float ascent, float descent, float lineGap, std::shared_ptr<Texture2D> texture,
                     std::unordered_map<char32_t, Glyph> glyphs)
    : m_pixelSize(pixelSize),
      m_ascent(ascent),
      m_descent(descent),
      m_lineGap(lineGap),
      m_texture(std::move(texture)),
      m_glyphs(std::move(glyphs))
{
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t character) const
{
    if (auto it = m_glyphs.find(character); it != m_glyphs.end()) return &it->second;
    if (auto it = m_glyphs.find(U'?'); it != m_glyphs.end()) return &it->second;
    // Reached only when '?' is missing too, so callers must be ready for null.
    return nullptr;
}

}  // namespace Engine
