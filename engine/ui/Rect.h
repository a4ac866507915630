#pragma once

#include <glm/glm.hpp>

namespace Engine::UI {

/// An axis-aligned rectangle by its lower-left corner and its size; the units are the caller's
/// (canvas units or screen pixels).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    /// Inside when on or right of the left edge and left of the right edge (likewise in y), so two
    /// rectangles that share an edge never both contain a point of it.
    bool Contains(glm::vec2 point) const
    {
        const glm::vec2 max = Max();
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine::UI
