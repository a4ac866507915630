#include "game/swipe/GasButton.h"

namespace Game {

void GasButton::OnPointerDown(Engine::UI::PointerEventData& eventData) { OnPointerDownEvent.Invoke(eventData); }

void GasButton::OnPointerUp(Engine::UI::PointerEventData& eventData) { OnPointerUpEvent.Invoke(eventData); }

}  // namespace Game
