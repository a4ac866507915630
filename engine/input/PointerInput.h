#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// One raw pointer report from the window (a mouse button or a finger), before the UI event system
/// turns it into press, drag and release callbacks.
struct PointerInput {
    enum class Kind { Down, Move, Up };

    Kind kind = Kind::Move;
    /// The mouse is Input::MousePointerId; fingers use their touch id (0 and up).
    int pointerId = 0;
    /// Screen pixels, x to the right and y upward from the bottom-left corner.
    glm::vec2 position{0.0f};
};

}  // namespace Engine
