/*
 * Adds up the drag deltas between a press and a release and shows the cue when they amount to a
 * swipe though no single one passed the gate. A press and a release both reset that state, while
 * the cue runs on its own timer.
 */
#include "game/swipe/SwipeController.h"

#include <cmath>

#include "engine/time/Time.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/TouchHandler.h"

namespace Game {

void SwipeController::Start()
{
    TouchHandler::OnDragEvent.Subscribe(this, &SwipeController::OnDrag);
    TouchHandler::OnPointerDownEvent.Subscribe(this, &SwipeController::OnPointerDown);
    TouchHandler::OnPointerUpEvent.Subscribe(this, &SwipeController::OnPointerUp);
    if (Engine::GameObject* cue = m_slowCue.Get()) cue->SetActive(false);
}

void SwipeController::OnDestroy()
{
    TouchHandler::OnDragEvent.Unsubscribe(this, &SwipeController::OnDrag);
    TouchHandler::OnPointerDownEvent.Unsubscribe(this, &SwipeController::OnPointerDown);
    TouchHandler::OnPointerUpEvent.Unsubscribe(this, &SwipeController::OnPointerUp);
}

void SwipeController::OnPointerDown(Engine::UI::PointerEventData&)
{
    m_travel = glm::vec2(0.0f);
    m_counted = false;
    m_cued = false;
}

void SwipeController::OnPointerUp(Engine::UI::PointerEventData& eventData) { OnPointerDown(eventData); }

void SwipeController::OnDrag(Engine::UI::PointerEventData& eventData)
{
    const glm::vec2 delta = eventData.Delta();
    const float gate = ArrowController::SwipeGate();
    // One delta over the gate rules out the cue for the rest of the gesture.
    if (std::abs(delta.x) > gate || std::abs(delta.y) > gate) m_counted = true;
    m_travel += delta;
    if (m_counted || m_cued || !ArrowController::CurrentArrow()) return;
    // With a gate of 20 this is 60 pixels, reached by four drags of 15. Deltas are signed, so
    // moving back cancels travel.
    const float deliberate = SlowSwipeGates * gate;
    if (std::abs(m_travel.x) >= deliberate || std::abs(m_travel.y) >= deliberate) ShowCue();
}

void SwipeController::ShowCue()
{
    m_cued = true;
    m_cueUntil = Engine::Time::UnscaledTime() + CueSeconds;
    if (Engine::GameObject* cue = m_slowCue.Get()) cue->SetActive(true);
}

void SwipeController::Update()
{
    // Zero means no cue is up. Unscaled time keeps the duration unaffected by the slowdown after a
    // wrong swipe.
    if (m_cueUntil <= 0.0 || Engine::Time::UnscaledTime() < m_cueUntil) return;
    m_cueUntil = 0.0;
    if (Engine::GameObject* cue = m_slowCue.Get()) cue->SetActive(false);
}

}  // namespace Game
