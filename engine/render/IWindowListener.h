#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PointerInput.h"

namespace Engine {

/// Receives what the window reports while Window::PollEvents runs, on the main thread.
class IWindowListener {
public:
    virtual ~IWindowListener() = default;
    /// The user asked to close the window (or the platform to end the app).
    virtual void OnQuitRequested() {}
    /// The window gained (true) or lost (false) the input focus.
    virtual void OnFocusChanged(bool focused) {}
    /// The drawable area changed size, in pixels; Screen already holds the new size.
    virtual void OnResized(int width, int height) {}
    /// A mouse button or a finger went down, moved or went up (screen pixels, y upward).
    virtual void OnPointer(const PointerInput& pointer) {}
    /// A key went down (`down`) or up; repeats of a held key are not reported.
    virtual void OnKey(KeyCode key, bool down) {}
};

}  // namespace Engine
