#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// A finger on the screen as of the start of the frame.
struct Touch {
    int fingerId = 0;
    /// Screen pixels, x to the right and y upward from the bottom-left corner.
    glm::vec2 position{0.0f};
};

}  // namespace Engine
