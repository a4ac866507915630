#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

struct SDL_Window;

namespace Engine {

class IWindowListener;

/// How to open the window or the offscreen surface.
struct WindowSettings {
    std::string title = "Orvik";
    /// Size of the drawable area in pixels (portrait by default).
    int width = 540;
    int height = 960;
    /// Renders into an offscreen surface of the same size, with no window and no GPU needed
    /// (SDL's offscreen video driver on Mesa's software renderer).
    bool offscreen = false;
    bool resizable = true;
    bool fullscreen = false;
    /// Waits for the display's refresh on each swap (windows only).
    bool vsync = true;
    /// Widest shape (width over height) the picture may take; a wider drawable area shows the picture
    /// centred at this shape with black bars left and right. 0 lets the picture fill any shape.
    float maxAspect = 0.0f;
    /// Stencil bits of the surface. None by default: nothing draws with the stencil test, and a
    /// software renderer clears depth alone much slower when a stencil shares its buffer.
    int stencilBits = 0;
};

/// The SDL window (or offscreen surface) with its OpenGL ES 3.0 context, current on the main thread
/// while the window is open. It keeps Screen's size and orientation equal to its viewport (the whole
/// drawable area unless WindowSettings::maxAspect bars it) and turns SDL's events into listener calls:
/// mouse and touch as pointer reports in viewport pixels with y upward (the mouse as
/// Input::MousePointerId, fingers by touch index from 0), keys as KeyCode (KeyCodeFromSdl). One window at a time per process.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and its GLES 3.0 context; false and `error` when the platform can't.
    bool Open(const WindowSettings& settings, std::string& error);
    /// Destroys the context and the window; safe to call twice.
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    bool IsOffscreen() const { return m_settings.offscreen; }

    /// Size of the drawable area in pixels.
    glm::ivec2 DrawableSize() const;
    /// Where the picture goes in the drawable area: x, y of its lower-left corner, width, height in pixels.
    glm::ivec4 Viewport() const { return FitViewport(DrawableSize(), m_settings.maxAspect); }
    /// The largest rectangle of at most `maxAspect` (width over height; 0 = any) centred in `drawable`.
    static glm::ivec4 FitViewport(glm::ivec2 drawable, float maxAspect);
    /// Delivers every pending event to `listener`.
    void PollEvents(IWindowListener& listener);
    /// Sleeps until an event is pending or `timeoutMs` passed (a paused game waits here).
    void WaitForEvent(int timeoutMs);
    /// Shows the frame drawn since the last swap. Hands the frame to the driver and waits until the
    /// frame before it is finished, so no more than one frame is queued behind the one being drawn.
    void SwapBuffers();
    /// True when swaps wait for the display (the app then needs no frame cap of its own).
    bool VsyncActive() const { return m_vsyncActive; }
    bool IsFullscreen() const { return m_fullscreen; }
    /// Switches between the window and the desktop's full screen (windows only).
    void SetFullscreen(bool fullscreen);
    void SetTitle(const std::string& title);
    /// The GL driver's description ("OpenGL ES 3.2 Mesa ..., llvmpipe ...").
    const std::string& DriverDescription() const { return m_driver; }

    /// Sets Screen's size and orientation from the viewport (done on open and on every resize).
    void SyncScreen();
    /// Gives back the resident pages of the code of the libraries the GL driver brought in (done once
    /// the context is up, and worth doing after a burst of shader compiles): run once, they are
    /// mapped again from the page cache when they run again. The work is done off this thread.
    void DropDriverCodePages() const;

private:
    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    /// Set at the last swap, passed when the driver has finished that frame (a GLsync).
    void* m_frameFence = nullptr;
    bool m_videoStarted = false;
    bool m_vsyncActive = false;
    bool m_fullscreen = false;
    std::string m_driver;
    /// The shared libraries that starting the video and the GL context loaded.
    std::vector<std::string> m_driverLibraries;
};

}  // namespace Engine
