#include "game/swipe/TouchHandler.h"

namespace Game {

void TouchHandler::OnDrag(Engine::UI::PointerEventData& eventData) { OnDragEvent.Invoke(eventData); }

void TouchHandler::OnPointerDown(Engine::UI::PointerEventData& eventData) { OnPointerDownEvent.Invoke(eventData); }

void TouchHandler::OnPointerUp(Engine::UI::PointerEventData& eventData) { OnPointerUpEvent.Invoke(eventData); }

}  // namespace Game
