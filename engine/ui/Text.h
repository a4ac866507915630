#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

/// A line or block of text drawn in its rectangle. Plain data for the renderer. Content fields: those
/// of Graphic (colour by default a dark grey, 50/255), "text" (""), "font" ("" = the default font),
/// "fontSize" (14, canvas units) and "alignment" (a TextAnchor name, "UpperLeft").
class Text final : public Graphic {
public:
    static constexpr Engine::Color DefaultColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

    Text() : Graphic(DefaultColor) {}
    static void Reflect(TypeBuilder<Text>& t);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& Font() const { return m_font; }
    void SetFont(std::string font) { m_font = std::move(font); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }

private:
    std::string m_text;
    std::string m_font;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
};

}  // namespace Engine::UI
