#include "game/swipe/GasButton.h"

namespace Game {

void GasButton::OnPointerDown(Engine::UI::PointerEventData& eventData) { s_onPointerDown.Invoke(eventData); }

void GasButton::OnPointerUp(Engine::UI::PointerEventData& eventData) { s_onPointerUp.Invoke(eventData); }

}  // namespace Game
