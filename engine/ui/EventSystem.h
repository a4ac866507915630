#pragma once

#include <map>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

/// Turns pointer reports (mouse and touch alike, from Input) into callbacks on screen elements, at the
/// frame's input step, after laying out the canvases.
///
/// - A press goes to the topmost receiving element under the pointer (see Raycast), or rather to the
///   first object from there up through its parents that has an IPointerDownHandler (failing that, an
///   IPointerClickHandler); that object gets the release too, wherever the pointer is by then.
/// - The drag goes to the first object from the pressed element up that has an IDragHandler. It starts
///   when the pointer is at least DragThreshold() pixels from the press point (OnBeginDrag, then
///   OnDrag in the same frame); then there is one OnDrag per frame in which the pointer moved, carrying
///   the movement since the previous drag event. All moves of a pointer within one frame make one drag
///   event. When another object takes the drag than took the press, the press gets its OnPointerUp as
///   the drag begins and no click follows.
/// - The release: OnPointerUp on the pressed object; OnPointerClick on it when the pointer is still over
///   it (it is again the click handler found from the topmost element) and no other object took the drag;
///   then OnEndDrag when dragging. Movement reported with the release is delivered as a drag first.
/// - Every component of the target object that implements the callback and is active and enabled is
///   called, in component order. An exception from one is logged as an error and the dispatch goes on.
///
/// Reports that arrive in one frame are handled in order: a press and release between two frames make a
/// tap. The coalesced drags of pointers still down are delivered at the end of the input step, in
/// pointer-id order. A second press of a pointer that is still down releases the first gesture at its
/// last position.
class EventSystem final : public IWorldSystem {
public:
    /// Smallest distance in pixels from the press point at which a drag starts (default 10).
    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    /// The topmost receiving element at a screen point: over the active, enabled root canvases in draw
    /// order (sorting order, then hierarchy), and within each canvas in hierarchy order with later
    /// siblings on top, the last active object with an enabled raycast-target graphic hit there. nullptr
    /// when none.
    GameObject* Raycast(World& world, glm::vec2 screenPoint) const;
    /// Whether the pointer is down as far as the event system has seen.
    bool IsPointerPressed(int pointerId) const;

    void OnInput(World& world) override;
    /// Lays out the new scene's canvases and checks the calls of its buttons, hidden ones included.
    void OnSceneLoaded(World& world) override;

private:
    struct Gesture {
        PointerEventData data;
        bool pressed = false;
        bool hasPendingMove = false;
        glm::vec2 pendingPosition{0.0f};
    };

    void Press(World& world, Gesture& gesture, glm::vec2 position);
    void DeliverMove(Gesture& gesture);
    void Release(World& world, Gesture& gesture);

    float m_dragThreshold = 10.0f;
    std::map<int, Gesture> m_gestures;
};

}  // namespace Engine::UI
