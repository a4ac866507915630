#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/CircleBehaviour.h"
#include "game/vehicles/IVehicle.h"
#include "tests/game/GameWorld.h"
#include "tests/game/TestLevels.h"
#include "tests/support/LogCapture.h"

namespace Game::Testing {

/// The game scene from content/ with the test levels, on the swipe level (level index 2: five arrows Right, Up, Left, Down,
/// Right), ridden with the gas held by pointer 0 and swiped with pointer 1 on the touch panel's
/// surface, so every drag reaches the track as a real per-frame drag event.
class SwipeStunt {
public:
    static constexpr std::size_t ArrowCount = 5;
    /// A drag that passes the gate on the arrow's axis alone.
    static constexpr float Stroke = 40.0f;

    /// Loads the scene; `firstRun` keeps the store fresh (tutorial required), otherwise it is a later load.
    bool Load(bool firstRun)
    {
        Engine::PlayerPrefs::SetInt("Level", 2);
        if (!firstRun) Engine::PlayerPrefs::SetInt("Tutorial", 0);
        if (!game.LoadScene(UseTestLevels())) return false;
        game.Step();
        return true;
    }
    /// Taps start, holds the gas and rides until the track has started (the frame of the second phase).
    bool RideToStunt()
    {
        game.ClickOn("StartButton");
        game.Step();
        game.PressOn("GasButton");
        game.Step();
        return game.StepUntil([&] { return TrackStarted(); }, 3000);
    }
    bool TrackStarted()
    {
        return PhaseController::Instance()->CurrentPhase() != Phase::FirstPhase && !Track().SpawnedArrowsList().empty();
    }

    ArrowController& Track() { return game.Get<ArrowController>("ArrowTrack"); }
    CircleBehaviour& Circle() { return game.Get<CircleBehaviour>("Circle"); }
    Arrow& ArrowAt(std::size_t index) { return *Track().SpawnedArrowsList().at(index).Get(); }
    PhaseController& Phases() { return *PhaseController::Instance(); }
    bool Defeated() { return Phases().Vehicle()->IsDead(); }
    float DistanceToCircle(const Arrow& arrow)
    {
        return glm::distance(arrow.GetTransform().Position(), Circle().GetTransform().Position());
    }

    /// Steps until arrow `index` is the current arrow.
    bool StepUntilCurrent(std::size_t index, int maxFrames = 3000)
    {
        return game.StepUntil([&] { return ArrowController::CurrentArrow() == &ArrowAt(index); }, maxFrames);
    }
    /// One gesture of pointer 1: a press on the swipe surface, one move per frame, the release.
    void Swipe(const std::vector<glm::vec2>& moves) { game.DragOn("SwipeSurface", moves, 1); }
    /// The drag that is a right swipe for `direction`.
    static glm::vec2 StrokeFor(ArrowDirection direction)
    {
        switch (direction) {
        case ArrowDirection::Right: return {Stroke, 0.0f};
        case ArrowDirection::Up: return {0.0f, Stroke};
        case ArrowDirection::Left: return {-Stroke, 0.0f};
        case ArrowDirection::Down: return {0.0f, -Stroke};
        }
        return {};
    }
    /// Swipes arrow `index` right as soon as it is current.
    bool SwipeRightWhenCurrent(std::size_t index)
    {
        if (!StepUntilCurrent(index)) return false;
        Swipe({StrokeFor(ArrowAt(index).Direction())});
        return ArrowAt(index).IsSwiped();
    }

    /// Log lines of the information level, in order.
    std::vector<std::string> Infos() { return Engine::Testing::LogTexts(game.Log(), Engine::LogLevel::Info); }

    GameWorld game;
};

}  // namespace Game::Testing
