#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/render/TextLayout.h"

namespace Engine {

class Font;
class Texture2D;

/// Images and texts to draw over the scene, in screen pixels from the bottom-left corner (y upward),
/// drawn in the order they were added (later ones on top), blended by their alpha.
class ScreenDrawList {
public:
    /// A textured quad; corners in order bottom-left, bottom-right, top-right, top-left (any shape, so
    /// rotated images are quads too).
    struct Quad {
        std::array<glm::vec2, 4> corners{};
        /// Texture coordinates (u0, v0, u1, v1) of the bottom-left and top-right corners.
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        Color color = Color::White();
        /// None draws the colour alone.
        std::shared_ptr<Texture2D> texture;
    };
    /// A text laid out in a rectangle.
    struct Text {
        std::string text;
        /// None uses the shipped font.
        std::shared_ptr<Font> font;
        /// Em size in pixels.
        int pixelSize = 32;
        Color color = Color::White();
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        TextLayout::Settings layout;
    };
    using Item = std::variant<Quad, Text>;

    /// An axis-aligned image from `min` to `max`.
    void AddImage(const glm::vec2& min, const glm::vec2& max, const Color& color,
                  std::shared_ptr<Texture2D> texture = nullptr, const glm::vec4& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    void AddQuad(Quad quad) { m_items.emplace_back(std::move(quad)); }
    void AddText(Text text) { m_items.emplace_back(std::move(text)); }
    void Clear() { m_items.clear(); }
    bool Empty() const { return m_items.empty(); }
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

}  // namespace Engine
