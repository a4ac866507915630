#include "game/swipe/SwipeController.h"

#include "game/swipe/TouchHandler.h"

namespace Game {

void SwipeController::Start() { TouchHandler::OnDragEvent.Subscribe(this, &SwipeController::OnDrag); }

void SwipeController::OnDestroy() { TouchHandler::OnDragEvent.Unsubscribe(this, &SwipeController::OnDrag); }

void SwipeController::OnDrag(Engine::UI::PointerEventData&) {}

}  // namespace Game
