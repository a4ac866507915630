/*
 * Two paths meet in the static m_currentArrow: Update puts the nearest arrow there once a frame,
 * and OnDrag judges each drag against whatever the last election left. Both ask RideEnded before
 * they act and end in DefeatVehicle when the player fails. Start has to build the arrows before it
 * launches them or hands them to the tutorial, because all three work on the one shared vector.
 * Launching is a routine that runs beside the frame updates, so handles are looked up again after
 * each wait.
 */
#include "game/swipe/ArrowController.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/CircleBehaviour.h"
#include "game/swipe/TouchHandler.h"
#include "game/swipe/Tutorial.h"
#include "game/ui/GameSettings.h"
#include "game/vehicles/IVehicle.h"
#include "platform/tween/Tween.h"

namespace Game {
namespace {

// Share of one travel between the last launch and the third phase. At m_arrowSpeed 0.5 a travel
// takes 2 s, so the phase starts 1.1 s after that launch.
constexpr float ThirdPhaseShare = 0.55f;
constexpr float WrongSwipeTimeScale = 0.75f;

/// The line a right swipe logs during the tutorial.
const char* RightSwipeLine(ArrowDirection direction)
{
    switch (direction) {
    case ArrowDirection::Right: return "this11";
    case ArrowDirection::Up: return "this1";
    case ArrowDirection::Left: return "this21";
    case ArrowDirection::Down: return "this";
    }
    // Reached for a value outside the four enumerators. Judge sorts such an arrow as Unknown, so
    // it does not get as far as RightSwipe.
    return "";
}

}  // namespace

void ArrowController::Reflect(Engine::TypeBuilder<ArrowController>& t)
{
    t.Field("m_tutorial", &ArrowController::m_tutorial)
        .Field("m_arrowTemplate", &ArrowController::m_arrowTemplate)
        .Field("m_startPoint", &ArrowController::m_startPoint)
        .Field("m_endPoint", &ArrowController::m_endPoint)
        .Field("m_circle", &ArrowController::m_circle)
        .Field("m_spawnDelay", &ArrowController::m_spawnDelay)
        .Field("m_arrowSpeed", &ArrowController::m_arrowSpeed)
        .Method("SpawnArrows", &ArrowController::SpawnArrows);
}

Arrow* ArrowController::CurrentArrow() { return m_currentArrow.Get(); }

void ArrowController::SetCurrentArrow(Arrow* arrow) { m_currentArrow = arrow; }

std::vector<ArrowDirection>& ArrowController::ArrowList()
{
    // The handle is tested on each call, so the track falls back to its own list once the
    // controller is gone. The result is a reference: edits through it change the controller's own
    // list.
    if (PhaseController* owner = m_arrowListOwner.Get()) return owner->ArrowList();
    return m_ownArrowList;
}

void ArrowController::SetArrowList(std::vector<ArrowDirection> arrowList)
{
    // Without this reset ArrowList would go on returning the controller's list while that
    // controller lives. Arrows already built keep their directions.
    m_arrowListOwner.Reset();
    m_ownArrowList = std::move(arrowList);
}

void ArrowController::Start()
{
    TouchHandler::OnDragEvent.Subscribe(this, &ArrowController::OnDrag);

    if (PhaseController* phases = PhaseController::Instance()) m_arrowListOwner = phases;
    else Engine::Log::Error(Engine::ComponentText(*this, "found no PhaseController registered; the track has no arrows"));
    // Written as a negated comparison so that NaN is reported along with zero and negative speeds.
    if (!(m_arrowSpeed > 0.0f))
        ReportField(*this, "m_arrowSpeed",
                    "is {}; it must be greater than 0 (travel time 1 / m_arrowSpeed)", m_arrowSpeed);
    if (!m_circle) ReportField(*this, "m_circle", "is not set; no arrow is ever at the circle");

    // ActivateArrows compares its index with the list's size, so starting it on a list still empty
    // would end it at once without a launch.
    CreateArrows();
    StartRoutine(ActivateArrows());

    if (!IsTutorialRequired()) return;
    Tutorial* tutorial = m_tutorial.Get();
    if (!tutorial) {
        ReportField(*this, "m_tutorial", "is not set; the tutorial is required but can't run");
        return;
    }
    tutorial->GetGameObject().SetActive(true);
    tutorial->FillTutorList(ArrowList(), m_spawnedArrowsList);
}

void ArrowController::OnDestroy() { TouchHandler::OnDragEvent.Unsubscribe(this, &ArrowController::OnDrag); }

bool ArrowController::CanCreateArrows() const
{
    // A flag instead of early returns, so that one attempt reports every missing field together.
    bool complete = true;
    const Engine::GameObject* arrowTemplate = m_arrowTemplate.Get();
    if (!arrowTemplate) {
        ReportField(*this, "m_arrowTemplate", "is not set; no arrow is built");
        complete = false;
    } else if (!arrowTemplate->GetComponent<Arrow>()) {
        ReportField(*this, "m_arrowTemplate", "\"{}\" carries no Arrow; no arrow is built", arrowTemplate->Name());
        complete = false;
    }
    if (!m_startPoint) {
        ReportField(*this, "m_startPoint", "is not set; no arrow is built");
        complete = false;
    }
    if (!m_endPoint) {
        ReportField(*this, "m_endPoint", "is not set; no arrow is built");
        complete = false;
    }
    return complete;
}

void ArrowController::CreateArrows()
{
    const std::vector<ArrowDirection>& arrowList = ArrowList();
    // Emptiness is tested first: a track with no sequence needs no content and reports none as
    // missing.
    if (arrowList.empty() || !CanCreateArrows()) return;
    // A copy of the entries: the copies' hooks run inside the loop and must not be able to change it.
    const std::vector<ArrowDirection> directions = arrowList;
    for (ArrowDirection direction : directions) {
        // Looked up again for each copy, since hooks run by the previous one may have destroyed
        // either object. The arrows built up to then stay in the list.
        const Engine::GameObject* arrowTemplate = m_arrowTemplate.Get();
        const Engine::Transform* startPoint = m_startPoint.Get();
        if (!arrowTemplate || !startPoint) return;
        Engine::GameObject* copy = Engine::Instantiate(*arrowTemplate, startPoint->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->GetTransform().SetParent(&GetTransform(), true);
        copy->SetActive(false);
        Arrow* arrow = copy->GetComponent<Arrow>();
        // CanCreateArrows has checked that the template carries an Arrow, hence no null test.
        // SetDirection is used because the copy must also turn: Up (1) gives 90 degrees, Down (3)
        // gives 270.
        arrow->SetDirection(direction);
        m_spawnedArrowsList->push_back(arrow);
    }
}

// A routine already under way is not stopped. Both then walk the same list independently.
void ArrowController::SpawnArrows() { StartRoutine(ActivateArrows()); }

Engine::Routine ArrowController::ActivateArrows()
{
    // By index, since the list is shared and read afresh after every wait.
    for (std::size_t i = 0; i < m_spawnedArrowsList->size(); ++i) {
        Arrow* arrow = (*m_spawnedArrowsList)[i].Get();
        if (arrow) {
            Engine::GameObject& object = arrow->GetGameObject();
            object.SetActive(true);
            // Tied to the last entry, so the delay counts from the final launch: with three arrows
            // it starts at i = 2.
            if (i + 1 == m_spawnedArrowsList->size()) StartRoutine(TurnOnThirdPhase(TravelTime() * ThirdPhaseShare));
            if (const Engine::Transform* endPoint = m_endPoint.Get()) {
                // The tween may complete after the arrow has been destroyed. The handle then
                // yields null, where a captured reference would dangle.
                const Engine::Handle<Engine::GameObject> travelling = &object;
                Orvik::Tween::Move(arrow->GetTransform(), endPoint->Position(), TravelTime())
                    .SetEase(Orvik::Tween::Ease::Linear)
                    .OnComplete([travelling] {
                        if (Engine::GameObject* arrived = travelling.Get()) arrived->SetActive(false);
                    });
            }
        }
        // Also waited after an entry whose arrow is gone, so the arrows behind it keep their
        // launch times.
        co_await Engine::WaitForSeconds{m_spawnDelay};
    }
}

Engine::Routine ArrowController::TurnOnThirdPhase(float delay)
{
    co_await Engine::WaitForSeconds{delay};
    // Fetched after the wait, because the controller registered when the timer started may no
    // longer be there.
    if (PhaseController* phases = PhaseController::Instance()) phases->ThirdPhase();
    else Engine::Log::Error(Engine::ComponentText(*this, "found no PhaseController registered; the third phase is not started"));
}

Arrow* ArrowController::GetClosestArrow() const
{
    const CircleBehaviour* circle = m_circle.Get();
    if (!circle) return nullptr;
    return Arrow::Closest(*m_spawnedArrowsList, circle->GetTransform().Position());
}

void ArrowController::Update()
{
    // Has to precede the election: otherwise an unswiped arrow leaving the circle after the end
    // would still count as a miss.
    if (RideEnded()) {
        LeaveScreenForResult();
        return;
    }
    Arrow* closest = GetClosestArrow();
    if (!closest) return;
    // m_circle needs no test here, since GetClosestArrow returns nullptr without a circle.
    const float distance = glm::distance(closest->GetTransform().Position(), m_circle->GetTransform().Position());
    if (distance < m_detectDistance) {
        m_currentArrow = closest;
        return;
    }
    // The miss test must read the current arrow before it is cleared below. The clearing in turn
    // makes a miss count once, as the next frame finds no current arrow. At a distance of exactly
    // 160 the arrow is already out.
    if (const Arrow* current = CurrentArrow(); current && !current->IsSwiped()) {
        DefeatVehicle("a missed arrow");
        Engine::Log::Info("Swiped arrow !COOL");
    }
    m_currentArrow = nullptr;
}

// Left and Down negate their component, so one comparison serves all four. With strength 20 and a
// Left arrow, dx = -25 becomes 25 and is Right, dx = -20 is Neither, and dx = 25 is Wrong. A drag
// of dx = -5, dy = 30 is Wrong too, because dy is not looked at.
ArrowController::Verdict ArrowController::Judge(ArrowDirection direction, float dx, float dy, float strength)
{
    // Right when past the bound in the arrow's direction, wrong when short of it, neither exactly at it.
    auto verdict = [](float component, float bound) {
        return component > bound ? Verdict::Right : component < bound ? Verdict::Wrong : Verdict::Neither;
    };
    switch (direction) {
    case ArrowDirection::Right: return verdict(dx, strength);
    case ArrowDirection::Up: return verdict(dy, strength);
    case ArrowDirection::Left: return verdict(-dx, strength);
    case ArrowDirection::Down: return verdict(-dy, strength);
    }
    return Verdict::Unknown;
}

// A higher sensitivity lowers the gate: 2 gives 10 pixels, 0.5 gives 40.
float ArrowController::SwipeGate() { return m_swipeStrength / GameSettings::SwipeSensitivity(); }

void ArrowController::OnDrag(Engine::UI::PointerEventData& eventData)
{
    const glm::vec2 delta = eventData.Delta();
    const float gate = SwipeGate();
    // Tested before the lookup of the arrow, so that the small movements of a resting finger do
    // not count as swipes at an empty circle.
    if (!(std::abs(delta.x) > gate || std::abs(delta.y) > gate)) return;
    if (RideEnded()) return;

    Arrow* arrow = CurrentArrow();
    if (!arrow) {
        if (IsTutorialRequired()) return;
        Engine::Log::Info("No Arrows !COOL");
        DefeatVehicle("a swipe at the empty circle");
        return;
    }
    switch (Judge(arrow->Direction(), delta.x, delta.y, gate)) {
    case Verdict::Right: RightSwipe(*arrow); return;
    // The arrow stays current and unmarked, so a later drag can still decide it.
    case Verdict::Neither: return;
    case Verdict::Wrong:
        if (IsTutorialRequired()) return;
        Engine::Log::Info("!COOL");
        // Set before the defeat, so that the vehicle's Defeat already runs under the slowed time.
        Engine::Time::SetTimeScale(WrongSwipeTimeScale);
        DefeatVehicle("a wrong swipe");
        return;
    case Verdict::Unknown:
        if (IsTutorialRequired()) return;
        Engine::Log::Info("THSS");
        DefeatVehicle("a swipe at an arrow of no known direction");
        Engine::Log::Info("!COOL");
        return;
    }
}

void ArrowController::RightSwipe(Arrow& arrow)
{
    // Update reads this mark when the arrow leaves the circle; without it a correctly swiped arrow
    // would be counted as missed.
    arrow.SetIsSwiped(true);
    if (CircleBehaviour* circle = m_circle.Get()) circle->CorrectSwipeAnimation();
    if (!IsTutorialRequired()) return;
    if (Tutorial* tutorial = m_tutorial.Get()) tutorial->Continue();
    Engine::Log::Info(RightSwipeLine(arrow.Direction()));
}

void ArrowController::DefeatVehicle(const char* reason) const
{
    const PhaseController* phases = PhaseController::Instance();
    IVehicle* vehicle = phases ? phases->Vehicle() : nullptr;
    if (!vehicle) {
        // std::exchange returns the old value while setting the flag, so the first call logs and
        // later ones stay silent.
        if (!std::exchange(m_noVehicleReported, true))
            Engine::Log::Error(Engine::ComponentText(*this, "{} found no vehicle to defeat (reported once per ride)", reason));
        return;
    }
    vehicle->Defeat();
}

bool ArrowController::RideEnded()
{
    const PhaseController* phases = PhaseController::Instance();
    if (!phases) return false;
    const IVehicle* vehicle = phases->Vehicle();
    // A missing vehicle does not count as dead; the phase alone then decides. With no controller
    // at all the ride counts as running.
    return (vehicle && vehicle->IsDead()) || phases->CurrentPhase() == Phase::FourthPhase;
}

// Update calls this every frame once the ride has ended, and it does nothing until a panel shows.
void ArrowController::LeaveScreenForResult()
{
    const UIManager* panels = UIManager::Instance();
    if (!panels) return;
    const Engine::GameObject* complete = panels->MCompletePanel();
    const Engine::GameObject* gameOver = panels->MGameOverPanel();
    const bool resultShowing = (complete && complete->ActiveInHierarchy()) || (gameOver && gameOver->ActiveInHierarchy());
    if (!resultShowing) return;
    // Elections have stopped by now, so nothing else in Update would empty this handle, which
    // SwipeController reads as well.
    m_currentArrow = nullptr;
    if (CircleBehaviour* circle = m_circle.Get()) circle->GetGameObject().SetActive(false);
    // Repeated each frame because ActivateArrows is not stopped: an arrow it launches behind the
    // panel is hidden again at the next update.
    for (const Engine::Handle<Arrow>& arrow : *m_spawnedArrowsList)
        if (Arrow* live = arrow.Get()) live->GetGameObject().SetActive(false);
}

bool ArrowController::IsTutorialRequired() const
{
    // Without a manager the normal rules apply, and wrong or empty swipes defeat the vehicle.
    const GameManager* manager = GameManager::Instance();
    return manager && manager->IsTutorialRequired();
}

}  // namespace Game
