#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/PointerInput.h"

namespace Orvik::DebugPanel {

/// The touch gesture that opens and closes the panel: a pointer (finger or mouse) held still for
/// HoldSeconds of unscaled time in the top-left corner of the screen. It fires once per press, while
/// the pointer is still down; it keeps working when the game's time scale is 0.
class OpenGesture {
public:
    /// Seconds of unscaled time the press must last.
    static constexpr float HoldSeconds = 1.0f;
    /// The corner is a square whose side is this fraction of the screen's shorter side ...
    static constexpr float CornerFraction = 0.1f;
    /// ... but never smaller than this, in pixels.
    static constexpr float MinCornerPixels = 48.0f;
    /// A pointer that moves further than this from where it went down, in pixels, is not a hold.
    static constexpr float SlopPixels = 24.0f;

    /// Side of the corner square, in pixels, for a screen of `screenSize` pixels.
    static float CornerSide(glm::vec2 screenSize);

    /// Takes one frame's pointer reports (screen pixels, y upward) and the frame's unscaled seconds;
    /// true in the frame in which the hold completes.
    bool Update(const std::vector<Engine::PointerInput>& reports, float unscaledDelta, glm::vec2 screenSize);

private:
    struct Press {
        int pointerId = 0;
        glm::vec2 start{0.0f};
        float held = 0.0f;
        bool fired = false;
        bool cancelled = false;
    };

    std::optional<Press> m_press;
};

}  // namespace Orvik::DebugPanel
