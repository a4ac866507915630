#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Touch.h"

namespace Engine {

/// Told of every report fed to Input the moment it is accepted (a repeated down of a held key is not
/// one), in feeding order. A replay recorder listens here: what it hears is exactly what the next
/// frame's input step takes. Called on the main thread from inside the Feed calls.
class IInputFeedListener {
public:
    virtual ~IInputFeedListener() = default;
    virtual void OnPointerFed(const PointerInput& pointer) = 0;
    virtual void OnKeyFed(KeyCode key, bool down) = 0;
};

/// The keyboard and pointers as game code sees them. Process-wide; main thread only.
///
/// The window (or a test) feeds events at any time between frames; they take effect at the next
/// frame's input step (Update, run by InputSystem and by the UI event system, once per frame), so every
/// reading below holds still for a whole frame. Axes advance there too, on unscaled time, so they keep
/// working while the time scale is 0.
///
/// Axes defined from the start: "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows,
/// S/W), each with sensitivity 3, gravity 3, dead zone 0.001 and snap.
class Input {
public:
    /// Pointer id of the mouse; fingers use ids 0 and up.
    static constexpr int MousePointerId = -1;

    /// Whether the key is held during this frame.
    static bool GetKey(KeyCode key);
    /// Whether the key went down since the previous frame.
    static bool GetKeyDown(KeyCode key);
    /// Whether the key went up since the previous frame.
    static bool GetKeyUp(KeyCode key);

    /// The smoothed value of a named axis in [-1, 1]; 0 (and one error line per name) for an unknown axis.
    static float GetAxis(std::string_view name);
    /// The unsmoothed direction of a named axis: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    /// Defines or redefines an axis; its value restarts at 0.
    static void DefineAxis(const std::string& name, const InputAxis& axis);

    /// Where the most recently reported pointer was at the start of this frame, in screen pixels.
    static glm::vec2 MousePosition();
    /// Button 0 is held: the mouse button or any finger is down. Other buttons are never reported.
    static bool GetMouseButton(int button);
    /// Button 0 went down (mouse or finger) since the previous frame.
    static bool GetMouseButtonDown(int button);
    /// Button 0 went up (mouse or finger) since the previous frame.
    static bool GetMouseButtonUp(int button);
    /// Fingers on the screen at the start of this frame.
    static int TouchCount();
    /// A finger on the screen, by index below TouchCount(), in finger-id order.
    static Touch GetTouch(int index);
    /// This frame's pointer reports in the order they arrived (read by the UI event system).
    static const std::vector<PointerInput>& PointerInputs();

    /// Feeding, called by the window or tests. A repeated down of a held key is ignored.
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    /// Pointer reports in screen pixels, x to the right and y upward from the bottom-left corner.
    static void FeedPointerDown(int pointerId, glm::vec2 position);
    static void FeedPointerMove(int pointerId, glm::vec2 position);
    static void FeedPointerUp(int pointerId, glm::vec2 position);
    /// The one listener told of every accepted feed (nullptr: none). Not owned; Reset leaves it.
    static void SetFeedListener(IInputFeedListener* listener);
    static IInputFeedListener* FeedListener();

    /// Starts this frame's readings: takes the events fed since the previous frame and advances the axes
    /// by Time::UnscaledDeltaTime(). Runs once per frame count; later calls in the same frame do nothing.
    static void Update();
    /// Forgets every key, pointer, pending event and axis value and restores the default axes.
    static void Reset();
};

}  // namespace Engine
