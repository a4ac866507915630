#pragma once

#include "engine/input/PointerInput.h"
#include "platform/debug_panel/OptionsService.h"
#include "platform/debug_panel/SystemInformation.h"

namespace Orvik::DebugPanel {

/// The in-game tester panel, process-wide: its options service and its system-information page, which
/// exist from first use, and its drawing, which Init starts. Main thread only.
///
/// In builds with DEV_MARKETING, Init puts a PanelOverlay after the current world's renderer, so the
/// panel is drawn over each frame; F1, or a one-second press in the top-left corner of the screen
/// (OpenGesture), opens and closes it. Builds without DEV_MARKETING have the model but never draw it.
class Panel {
public:
    /// The options service; containers added here are shown on the options page.
    static OptionsService& Options();
    /// The system-information page.
    static SystemInformation& SystemInfo();

    /// Starts the panel: adds the built-in entries (application, screen, game time) and, with
    /// DEV_MARKETING, attaches the overlay to the current world when it has a renderer. Later calls do
    /// nothing.
    static void Init();
    static bool IsInitialized() { return s_initialized; }

    /// Whether the panel is shown over the game.
    static bool IsOpen() { return s_open; }
    static void Show() { s_open = true; }
    static void Hide() { s_open = false; }
    static void Toggle() { s_open = !s_open; }

    /// For the window's event listener, before it hands a pointer report to Engine::Input: true when
    /// the panel takes the report (it is open and the pointer went down on it, or the report continues
    /// such a press); the caller should then not pass it on to the game.
    static bool CapturePointer(const Engine::PointerInput& report);

    /// Closes the panel, drops every container and entry and forgets Init (for tests).
    static void Reset();

private:
    static void AddBuiltInEntries(SystemInformation& info);

    static inline bool s_initialized = false;
    static inline bool s_open = false;
};

}  // namespace Orvik::DebugPanel
