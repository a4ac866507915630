#pragma once

#include "engine/render/IWindowListener.h"

namespace App {

/// What the game loop takes from the window: pointers (unless the tester panel takes them) and keys go
/// on to Engine::Input (Escape and P pause the game there); closing, focus and the app's own keys (F11
/// full screen, F12 screenshot, F3 FPS readout) are recorded for the loop to act on.
class WindowEvents final : public Engine::IWindowListener {
public:
    void OnQuitRequested() override { m_quit = true; }
    void OnFocusChanged(bool focused) override { m_focused = focused; }
    void OnResized(int width, int height) override { m_resized = true; }
    void OnPointer(const Engine::PointerInput& pointer) override;
    void OnKey(Engine::KeyCode key, bool down) override;

    bool QuitRequested() const { return m_quit; }
    bool Focused() const { return m_focused; }
    /// True once after each request, then false until the next one.
    bool TakeScreenshotRequest() { return Take(m_screenshot); }
    bool TakeFullscreenToggle() { return Take(m_fullscreen); }
    bool TakeFpsToggle() { return Take(m_fps); }
    bool TakeResized() { return Take(m_resized); }
    /// F5: save the replay of the ride just played.
    bool TakeReplaySaveRequest() { return Take(m_saveReplay); }
    /// Whether pointers and keys go on to Engine::Input (not while a replay or the bot drives the game);
    /// the app's own keys work either way.
    void SetFeedsInput(bool feeds) { m_feedsInput = feeds; }

private:
    static bool Take(bool& flag)
    {
        const bool was = flag;
        flag = false;
        return was;
    }

    bool m_quit = false;
    bool m_focused = true;
    bool m_resized = false;
    bool m_screenshot = false;
    bool m_fullscreen = false;
    bool m_fps = false;
    bool m_saveReplay = false;
    bool m_feedsInput = true;
};

}  // namespace App
