/*
 * Passes each pointer callback straight into the matching static event, so all instances of the
 * component feed the same subscribers.
 */
#include "game/swipe/TouchHandler.h"

namespace Game {

void TouchHandler::OnDrag(Engine::UI::PointerEventData& eventData) { s_onDrag.Invoke(eventData); }

void TouchHandler::OnPointerDown(Engine::UI::PointerEventData& eventData) { s_onPointerDown.Invoke(eventData); }

void TouchHandler::OnPointerUp(Engine::UI::PointerEventData& eventData) { s_onPointerUp.Invoke(eventData); }

}  // namespace Game
