#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/track/TrackBuilder.h"
#include "game/vehicles/IVehicle.h"
#include "tests/game/GameWorld.h"
#include "tests/game/swipe/SwipeStunt.h"

namespace Game::Testing {

/// What one ride of a shipped level showed.
struct RideRecord {
    bool completed = false;
    bool gameOver = false;
    /// Highest the wheel's lowest point rose above the track under it between the second phase and the
    /// landing (over a gap, above the ground there), in metres.
    float stuntHeight = 0.0f;
    /// Highest the wheel's lowest point rose over the same stretch above the road, or over a gap above the
    /// straight line from the lip to the landing, in metres.
    float clearance = 0.0f;
    /// Whether the wheel was still off the road when the third phase began.
    bool airborneAtThirdPhase = false;
    /// Arrows swiped right.
    int swiped = 0;
};

/// A shipped level of the game scene, ridden headless with real physics: the start tapped, the gas held
/// with pointer 0, each arrow swiped with pointer 1 as soon as it is current (right, or the opposite way
/// for a wrong player), until a result panel shows. ORVIK_LEVEL_PROBE=1 prints the wheel's place, speed and
/// height every frame (what tools/levels/make_levels.py is tuned from).
class LevelRide {
public:
    /// Loads the scene on level `index`; `firstRun` keeps the store fresh (the tutorial is required).
    bool Load(int index, bool firstRun = false)
    {
        Engine::PlayerPrefs::SetInt("Level", index);
        if (!firstRun) Engine::PlayerPrefs::SetInt("Tutorial", 0);
        if (!game.LoadScene("Main")) return false;
        game.Step();
        return true;
    }

    TrackBuilder& Track() { return game.Get<TrackBuilder>("Track"); }
    PhaseController& Phases() { return *PhaseController::Instance(); }
    Engine::GameObject& Wheel() { return game.Object(game.CountObjects("BikeWheel") ? "BikeWheel" : "GyroWheel"); }
    float WheelRadius() { return game.CountObjects("BikeWheel") ? 0.4f : 0.3f; }
    /// Height of the wheel's lowest point above the track under it.
    float HeightAboveTrack()
    {
        const glm::vec3 local = Wheel().GetTransform().Position() - Track().GetTransform().Position();
        return local.y - WheelRadius() - Track().Layout()->SurfaceAt(local.z);
    }

    /// Height of the wheel's lowest point above the road under it, or over a gap above the line from the lip
    /// to the landing.
    float Clearance()
    {
        const glm::vec3 local = Wheel().GetTransform().Position() - Track().GetTransform().Position();
        return local.y - WheelRadius() - Track().Layout()->PieceAt(local.z).HeightAt(local.z);
    }

    /// Rides to the end; `right` swipes every arrow right, otherwise the first arrow is swiped wrong.
    RideRecord Ride(bool right, int maxFrames = 8000)
    {
        RideRecord record;
        game.ClickOn("StartButton");
        Frame(record);
        game.PressOn("GasButton");
        Frame(record);
        return RideOn(right, record, maxFrames);
    }

    /// Goes on with a ride already started (the gas held with pointer 0), swiping as Ride does.
    RideRecord RideOn(bool right, RideRecord record = {}, int maxFrames = 8000)
    {
        m_stopped = false;
        const Arrow* handled = nullptr;
        for (int frame = 0; frame < maxFrames && !record.completed && !record.gameOver && !m_stopped; ++frame) {
            Arrow* current = ArrowController::CurrentArrow();
            if (current && current != handled && !current->IsSwiped() && !Phases().Vehicle()->IsDead()) {
                handled = current;
                const glm::vec2 stroke = SwipeStunt::StrokeFor(current->Direction()) * (right ? 1.0f : -1.0f);
                Swipe(stroke, record);
                if (current->IsSwiped()) ++record.swiped;
                continue;
            }
            Frame(record);
        }
        return record;
    }

    GameWorld game;
    /// Called after every frame of a ride (to look at the scene as it goes); a true result ends the ride.
    std::function<bool()> onFrame;

private:
    void Swipe(const glm::vec2& stroke, RideRecord& record)
    {
        game.DragOn("SwipeSurface", {stroke}, 1, [&] { Frame(record); });
    }
    /// One frame, and what it shows.
    void Frame(RideRecord& record)
    {
        const Phase before = Phases().CurrentPhase();
        game.Step();
        const Phase phase = Phases().CurrentPhase();
        const float height = HeightAboveTrack();
        if (phase == Phase::SecondPhase || (phase == Phase::ThirdPhase && m_inAir)) {
            record.stuntHeight = std::max(record.stuntHeight, height);
            record.clearance = std::max(record.clearance, Clearance());
            m_inAir = height > 0.05f;
        }
        if (before == Phase::SecondPhase && phase == Phase::ThirdPhase) record.airborneAtThirdPhase = height > 0.05f;
        if (std::getenv("ORVIK_LEVEL_PROBE")) {
            const glm::vec3 p = Wheel().GetTransform().Position();
            const glm::vec3 v = Wheel().GetComponent<Engine::Rigidbody>()->Velocity();
            std::printf("t %.3f phase %d z %.2f y %.2f vz %.2f vy %.2f h %.2f\n", static_cast<float>(Engine::Time::ElapsedTime()), (int)phase, p.z, p.y, v.z, v.y, height);
        }
        record.completed = record.completed || game.IsShown("CompletePanel");
        record.gameOver = record.gameOver || game.IsShown("GameOverPanel");
        if (onFrame && onFrame()) m_stopped = true;
    }
    bool m_stopped = false;
    bool m_inAir = true;
};

}  // namespace Game::Testing
