#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/debug_panel/OptionsService.h"
#include "platform/debug_panel/SystemInformation.h"

namespace Orvik::DebugPanel {

/// Draws the panel with Dear ImGui inside an ImGui frame: a window across the top of the screen with
/// the time-scale readout and a close button, an "Options" tab (each category's options: enumerations
/// as drop-down lists of their members, actions as buttons) and a "System" tab (the entries, their
/// values read each time the tab comes into view or its "Refresh" button is pressed, not every frame;
/// "Log Report" writes the shareable report to the log).
class PanelView {
public:
    /// A rectangle in ImGui's pixels (y downward from the top-left corner).
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Center() const { return (min + max) * 0.5f; }
    };

    /// Title of the panel's window.
    static constexpr const char* WindowTitle = "Debug Panel";
    /// The window grows with its page up to this fraction of the screen's height.
    static constexpr float MaxHeightFraction = 0.6f;

    /// Draws one frame of the panel over a screen of `displaySize` pixels; the options are written and
    /// the actions run as the tester picks them. False when the tester pressed the close button.
    bool Draw(OptionsService& options, SystemInformation& info, glm::vec2 displaySize);

    /// Where an item was drawn in the last frame: an option by its name, a member of an open list as
    /// "<option>/<member>", the tabs "Options" and "System", the buttons "Close", "Refresh" and "Log Report".
    std::optional<Rect> ItemRect(std::string_view label) const;
    /// The panel window in the last frame drawn.
    std::optional<Rect> WindowRect() const { return m_window; }
    /// Whether a drop-down list was open at the end of the last frame (it may reach past the window).
    bool ListOpen() const { return m_listOpen; }

private:
    void DrawOptions(OptionsService& options);
    void DrawSystem(const SystemInformation& info);
    void Record(const std::string& label);

    std::map<std::string, Rect, std::less<>> m_items;
    std::optional<Rect> m_window;
    bool m_listOpen = false;
    std::vector<SystemInformation::Row> m_rows;
    /// Engine frame in which the system tab was last drawn (-1: never).
    std::int64_t m_systemFrame = -1;
};

}  // namespace Orvik::DebugPanel
