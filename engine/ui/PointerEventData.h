#pragma once

#include <glm/glm.hpp>

#include "engine/base/Handle.h"
#include "engine/scene/GameObject.h"

namespace Engine::UI {

/// The UI event system's record of one pointer gesture, handed to the pointer callbacks. The system
/// keeps one record per pointer and updates it as the gesture goes on: a callback may read it during
/// the call but must not keep a reference to it.
///
/// Positions are screen pixels, x to the right and y upward from the bottom-left corner. The delta is
/// the pointer's movement since the previous drag event of the gesture (for the first drag event,
/// since the previous frame); zero at the press.
class PointerEventData {
public:
    /// Input::MousePointerId for the mouse, the finger id for touches.
    int PointerId() const { return m_pointerId; }
    void SetPointerId(int id) { m_pointerId = id; }
    glm::vec2 Position() const { return m_position; }
    void SetPosition(glm::vec2 position) { m_position = position; }
    /// Where the gesture's press happened.
    glm::vec2 PressPosition() const { return m_pressPosition; }
    void SetPressPosition(glm::vec2 position) { m_pressPosition = position; }
    glm::vec2 Delta() const { return m_delta; }
    void SetDelta(glm::vec2 delta) { m_delta = delta; }

    /// The object that took the press (it gets the release), or nullptr.
    GameObject* PointerPress() const { return m_pointerPress.Get(); }
    void SetPointerPress(GameObject* object) { m_pointerPress = object; }
    /// The object that takes the drag events of this gesture, or nullptr.
    GameObject* PointerDrag() const { return m_pointerDrag.Get(); }
    void SetPointerDrag(GameObject* object) { m_pointerDrag = object; }
    /// The topmost receiving element under the pointer when last looked up (press and release), or nullptr.
    GameObject* PointerCurrentRaycast() const { return m_currentRaycast.Get(); }
    void SetPointerCurrentRaycast(GameObject* object) { m_currentRaycast = object; }

    /// True from the first drag event of the gesture until its release.
    bool Dragging() const { return m_dragging; }
    void SetDragging(bool dragging) { m_dragging = dragging; }
    /// Whether a release over the pressed element still counts as a click.
    bool EligibleForClick() const { return m_eligibleForClick; }
    void SetEligibleForClick(bool eligible) { m_eligibleForClick = eligible; }

private:
    int m_pointerId = 0;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_pressPosition{0.0f};
    glm::vec2 m_delta{0.0f};
    Handle<GameObject> m_pointerPress;
    Handle<GameObject> m_pointerDrag;
    Handle<GameObject> m_currentRaycast;
    bool m_dragging = false;
    bool m_eligibleForClick = false;
};

}  // namespace Engine::UI
