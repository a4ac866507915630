/*
 * Turns an axis-aligned rectangle into the general four-corner quad that the list stores.
 */
#include "engine/render/ScreenDrawList.h"

#include "engine/render/Texture2D.h"

namespace Engine {

void ScreenDrawList::AddImage(const glm::vec2& min, const glm::vec2& max, const Color& color,
                              std::shared_ptr<Texture2D> texture, const glm::vec4& uv)
{
    Quad q;
    // The corners run counter-clockwise from min, as Quad requires.
    q.corners = {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)};
    q.uv = uv;
    q.color = color;
    q.texture = std::move(texture);
    m_items.emplace_back(std::move(q));
}

}  // namespace Engine
