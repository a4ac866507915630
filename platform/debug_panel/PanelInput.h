#pragma once

#include <deque>
#include <optional>

#include "engine/input/PointerInput.h"

struct ImGuiIO;

namespace Orvik::DebugPanel {

/// Hands the game's pointer reports to Dear ImGui, which reads one mouse position and button state per
/// frame: reports wait in a queue, and each frame takes them up to and including the first press or
/// release, so a tap that went down and up between two frames still reaches the panel as a click.
/// One pointer at a time drives the panel; the others are ignored while it is down. After a finger
/// lifts, the next frame moves the position away so that nothing stays hovered.
class PanelInput {
public:
    /// Queues a report (screen pixels, y upward).
    void Queue(const Engine::PointerInput& report);
    /// Sets `io`'s mouse position (pixels, y downward from the top of a screen `screenHeight` high)
    /// and left button for this frame from the queued reports.
    void Apply(ImGuiIO& io, float screenHeight);
    /// Drops queued reports and releases the button (the panel was closed).
    void Clear(ImGuiIO& io);
    bool HasPending() const { return !m_queue.empty(); }

private:
    std::deque<Engine::PointerInput> m_queue;
    std::optional<int> m_active;
    bool m_lifted = false;
};

}  // namespace Orvik::DebugPanel
