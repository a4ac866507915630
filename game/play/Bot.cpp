/*
 * Drives rides by feeding pointer events and reading back the scene, as a step machine spread over
 * frames. BeforeFrame() starts a fresh ride when a new GameManager appears, then acts on the
 * current step: the start tap, the gas press, one stage of a swipe, or the result tap.
 * AfterFrame() watches the ride, and once a result panel shows or time runs out, EndRide() lifts
 * the pointers and files the record. The free functions turn panels, components and arrow
 * directions into screen points and vectors.
 */
#include "game/play/Bot.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/GasButton.h"
#include "game/swipe/TouchHandler.h"
#include "game/swipe/Tutorial.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Play {
namespace {

constexpr int GasPointer = 0;
constexpr int SwipePointer = 1;
/// The drag's two moves: one under the swipe gate, then one well over it.
constexpr float ApproachMove = 12.0f;
constexpr float StrokeMove = 36.0f;

bool Shown(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

/// Screen centre of the first active, interactable button under `panel`.
std::optional<glm::vec2> ButtonIn(Engine::World& world, const Engine::GameObject* panel)
{
    if (!Shown(panel)) return std::nullopt;
    for (Engine::UI::Button* button : panel->GetComponentsInChildren<Engine::UI::Button>()) {
        if (!button->Interactable() || !button->IsActiveAndEnabled()) continue;
        if (auto* rect = button->GetComponent<Engine::UI::RectTransform>()) {
            // The canvases are updated before the rectangle is read, so the tap goes to where the
            // button is laid out now.
            Engine::UI::Canvas::ForceUpdateCanvases(world);
            return rect->ScreenCenter();
        }
    }
    return std::nullopt;
}

template <class T>
std::optional<glm::vec2> CenterOf(Engine::World& world)
{
    T* component = world.FindObjectOfType<T>();
    if (!component || !component->IsActiveAndEnabled()) return std::nullopt;
    auto* rect = component->template GetComponent<Engine::UI::RectTransform>();
    if (!rect) return std::nullopt;
    Engine::UI::Canvas::ForceUpdateCanvases(world);
    return rect->ScreenCenter();
}

glm::vec2 DirectionOf(ArrowDirection direction)
{
    switch (direction) {
    case ArrowDirection::Right: return {1.0f, 0.0f};
    case ArrowDirection::Up: return {0.0f, 1.0f};
    case ArrowDirection::Left: return {-1.0f, 0.0f};
    case ArrowDirection::Down: return {0.0f, -1.0f};
    }
    return {1.0f, 0.0f};
}

}  // namespace

std::optional<BotMode> ParseBotMode(const std::string& text)
{
    if (text == "correct") return BotMode::Correct;
    if (text == "wrong") return BotMode::Wrong;
    if (text == "idle") return BotMode::Idle;
    return std::nullopt;
}

const char* BotModeName(BotMode mode)
{
    switch (mode) {
    case BotMode::Correct: return "correct";
    case BotMode::Wrong: return "wrong";
    case BotMode::Idle: return "idle";
    }
    return "correct";
}

const char* RideOutcomeName(RideOutcome outcome)
{
    switch (outcome) {
    case RideOutcome::Complete: return "complete";
    case RideOutcome::Failed: return "failed";
    case RideOutcome::Stalled: return "stalled";
    }
    return "stalled";
}

std::string DescribeRide(const BotRide& ride, BotMode mode)
{
    // std::to_string would print six decimals, so the seconds go through snprintf: 21.349 becomes
    // "21.35". The level index counts from 0, so 2 reads as level 3.
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f", ride.seconds);
    return "Bot ride " + std::to_string(ride.number) + ": level " + std::to_string(ride.level + 1) + " (" + ride.levelName + ") " +
           RideOutcomeName(ride.outcome) + " in " + seconds + " s, " + std::to_string(ride.swipes) +
           (ride.swipes == 1 ? " swipe" : " swipes") + " (" + BotModeName(mode) + ")";
}

Bot::Bot(BotMode mode, int rides, double rideTimeout) : m_mode(mode), m_ridesWanted(rides), m_rideTimeout(rideTimeout) {}

void Bot::Tap(const glm::vec2& at)
{
    Engine::Input::FeedPointerDown(SwipePointer, at);
    Engine::Input::FeedPointerUp(SwipePointer, at);
}

void Bot::BeforeFrame(Engine::World& world)
{
    if (m_finished) return;
    GameManager* manager = GameManager::Instance();
    UIManager* panels = UIManager::Instance();
    // After a reload the handle no longer gives the current manager, so this block runs once for
    // each new manager.
    if (manager && m_scene.Get() != manager) {
        // A scene load: a new ride begins (the previous one, if any, has ended).
        m_scene = manager;
        m_step = Step::TapStart;
        m_gasHeld = false;
        m_dragFrame = 0;
        m_ride = {};
        m_ride.number = static_cast<int>(m_rides.size()) + 1;
        m_ride.level = manager->CurrentLevel();
        if (const PhaseController* phases = PhaseController::Instance()) {
            m_ride.arrows = static_cast<int>(phases->ArrowList().size());
            const Engine::GameObject* root = &phases->GetGameObject();
            while (root->Parent()) root = root->Parent();
            m_ride.levelName = root->Name();
        }
    }
    if (!manager || !panels) return;

    // Riding leaves the switch for the swipe code below; the other steps return here, which keeps
    // the start tap and the gas press in separate frames.
    switch (m_step) {
    case Step::WaitScene:
    case Step::Done: return;
    case Step::TapStart:
        if (auto at = ButtonIn(world, panels->MStartPanel())) {
            Tap(*at);
            // Unscaled time, so a pause that freezes the game still counts toward the ride's
            // seconds and its timeout.
            m_startedAt = Engine::Time::UnscaledTime();
            m_step = Step::HoldGas;
        }
        return;
    case Step::HoldGas:
        if (auto at = CenterOf<GasButton>(world)) {
            Engine::Input::FeedPointerDown(GasPointer, *at);
            m_gasAt = *at;
            m_gasHeld = true;
            m_step = Step::Riding;
        }
        return;
    case Step::Riding: break;
    case Step::TapResult: {
        const Engine::GameObject* panel = Shown(panels->MCompletePanel()) ? panels->MCompletePanel() : panels->MGameOverPanel();
        if (auto at = ButtonIn(world, panel)) {
            Tap(*at);
            m_step = Step::WaitScene;
            // The last ride's button is tapped too before the run is marked finished. With two
            // rides wanted, the first tap finds 1 of 2 and waits for the next scene.
            if (static_cast<int>(m_rides.size()) >= m_ridesWanted) m_finished = true;
        }
        return;
    }
    }

    // Riding: finish a drag in progress, or start one on a fresh current arrow.
    if (m_dragFrame > 0) {
        // A drag takes four frames. The press at the surface's centre set m_dragFrame to 1; the
        // next frame moves the finger to 12 from the centre, the one after to 12 + 36 = 48, and
        // the last lifts it there and sets the count back to 0.
        if (m_dragFrame == 1) m_dragAt += m_dragDirection * ApproachMove;
        if (m_dragFrame == 2) m_dragAt += m_dragDirection * StrokeMove;
        if (m_dragFrame < 3) Engine::Input::FeedPointerMove(SwipePointer, m_dragAt);
        else Engine::Input::FeedPointerUp(SwipePointer, m_dragAt);
        m_dragFrame = m_dragFrame < 3 ? m_dragFrame + 1 : 0;
        return;
    }
    const Arrow* arrow = ArrowController::CurrentArrow();
    // The first-run tutorial freezes time at an arrow and waits for its swipe, even when the arrow
    // was swiped just before the pause.
    const Tutorial* tutorial = world.FindObjectOfType<Tutorial>();
    const bool tutorialWaits = tutorial && Engine::Time::TimeScale() == 0.0f && Tutorial::CurrentArrow();
    // m_tutorialArrow limits this to once per tutorial arrow: only on first sight does the arrow
    // bypass the tests below for one already swiped or dragged.
    if (tutorialWaits && Tutorial::CurrentArrow() != m_tutorialArrow) {
        arrow = Tutorial::CurrentArrow();
        m_tutorialArrow = arrow;
    } else if (!arrow || arrow->IsSwiped() || arrow == m_draggedArrow) {
        return;
    }
    if (m_mode == BotMode::Idle) return;
    const auto surface = CenterOf<TouchHandler>(world);
    if (!surface) return;
    const glm::vec2 direction = DirectionOf(arrow->Direction());
    m_dragDirection = m_mode == BotMode::Correct ? direction : -direction;
    m_dragAt = *surface;
    // Remembered only after the surface is found, so outside the tutorial a missing surface just
    // delays the drag. From then on the arrow is not dragged again, even if the swipe went the
    // wrong way.
    m_draggedArrow = arrow;
    Engine::Input::FeedPointerDown(SwipePointer, m_dragAt);
    m_dragFrame = 1;
    ++m_ride.swipes;
}

// The swipe pointer has to be up before TapResult presses it again for the result button. The
// record is appended before onRide runs, so a callback that reads Rides() finds this ride there.
void Bot::EndRide(RideOutcome outcome)
{
    m_ride.outcome = outcome;
    m_ride.seconds = Engine::Time::UnscaledTime() - m_startedAt;
    if (m_gasHeld) Engine::Input::FeedPointerUp(GasPointer, m_gasAt);
    if (m_dragFrame > 0) Engine::Input::FeedPointerUp(SwipePointer, m_dragAt);
    m_gasHeld = false;
    m_dragFrame = 0;
    m_draggedArrow = nullptr;
    m_tutorialArrow = nullptr;
    m_rides.push_back(m_ride);
    if (onRide) onRide(m_ride);
}

void Bot::AfterFrame(Engine::World& world)
{
    if (m_finished || m_step != Step::Riding) return;
    if (const ArrowController* track = world.FindObjectOfType<ArrowController>(true)) {
        int swiped = 0;
        // Recounted from the whole list each frame, so the record EndRide() files below holds the
        // current number; an empty entry counts as 0.
        for (const auto& arrow : track->SpawnedArrowsList()) swiped += arrow && arrow->IsSwiped();
        m_ride.swipedRight = swiped;
    }
    const UIManager* panels = UIManager::Instance();
    if (!panels) return;
    RideOutcome outcome;
    // When several conditions hold in one frame, complete wins over game over, and either panel
    // wins over the timeout.
    if (Shown(panels->MCompletePanel())) outcome = RideOutcome::Complete;
    else if (Shown(panels->MGameOverPanel())) outcome = RideOutcome::Failed;
    else if (Engine::Time::UnscaledTime() - m_startedAt > m_rideTimeout) outcome = RideOutcome::Stalled;
    else return;
    EndRide(outcome);
    // A stalled ride has no button to go on with: the run ends there.
    m_step = outcome == RideOutcome::Stalled ? Step::Done : Step::TapResult;
    if (outcome == RideOutcome::Stalled) m_finished = true;
}

}  // namespace Game::Play
