/*
 * Keeps the ids of the pointers holding the button: with fingers 0 and 1 down, lifting 0 raises no
 * release event, and lifting 1 raises it.
 */
#include "game/swipe/GasButton.h"

#include <algorithm>

namespace Game {

void GasButton::OnPointerDown(Engine::UI::PointerEventData& eventData)
{
    if (std::find(m_heldPointers.begin(), m_heldPointers.end(), eventData.PointerId()) == m_heldPointers.end())
        m_heldPointers.push_back(eventData.PointerId());
    s_onPointerDown.Invoke(eventData);
}

void GasButton::OnPointerUp(Engine::UI::PointerEventData& eventData)
{
    std::erase(m_heldPointers, eventData.PointerId());
    if (m_heldPointers.empty()) s_onPointerUp.Invoke(eventData);
}

void GasButton::OnDisable() { m_heldPointers.clear(); }

}  // namespace Game
