#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace Orvik::CameraRig {
class VirtualCamera;
}

namespace Game {

class PhaseController;

/// What the bike and the gyroscooter do alike. Each helper reports content that a vehicle left
/// unset as an error naming the vehicle's object and the field, and carries on without it.
namespace VehicleSupport {

/// Tags of the markers a vehicle reacts to.
inline constexpr std::string_view SecondPhaseTag = "SecondPhase";
inline constexpr std::string_view ThirdPhaseTag = "ThirdPhase";
inline constexpr std::string_view FourthPhaseTag = "FourthPhase";
inline constexpr std::string_view DeadZoneTag = "DeadZone";

/// The vehicle's phase controller, or nullptr (reported as m_phaseController).
PhaseController* Phases(const Engine::Component& vehicle, const Engine::Handle<PhaseController>& phaseController);
/// GameManager::TurnOffPanels on the registered manager.
void TurnOffPanels(const Engine::Component& vehicle);
/// GameManager::GameOverOnLevel on the registered manager.
void GameOver(const Engine::Component& vehicle);
/// A dead zone: TurnOffPanels, then GameOverOnLevel at once.
void EndAtDeadZone(const Engine::Component& vehicle);
/// Activates or deactivates the object of a model transform field.
void SetModelActive(const Engine::Component& vehicle, const Engine::Handle<Engine::Transform>& model, std::string_view field,
                    bool active);
/// Every camera of `cameras`, in order, follows and looks at `target` (absent cameras are reported).
void Retarget(const Engine::Component& vehicle, const std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>>& cameras,
              const Engine::Handle<Engine::Transform>& target);

/// Finds a ride that has stalled: the vehicle stood still for StallSeconds of game time during the stunt
/// or after it (second or third phase), before the level is complete. Fed once per physics step.
class StallWatch {
public:
    /// Game time (scaled seconds) a vehicle may stand still in the stunt before it is defeated.
    static constexpr float StallSeconds = 3.0f;
    /// Below this speed (metres per second) a vehicle counts as standing still: a bike crawling at a few
    /// centimetres a second reaches nothing a player would wait for.
    static constexpr float StillSpeed = 0.05f;

    /// `body` is a transform that moves with the vehicle (its driven wheel); `deltaTime` the step's
    /// scaled time. True once, on the step that completes the stall, for a vehicle still alive.
    bool Step(const Engine::Transform* body, const PhaseController* phases, bool isDead, float deltaTime);

private:
    glm::vec3 m_lastPosition{0.0f};
    bool m_hasLast = false;
    float m_stillFor = 0.0f;
    bool m_reported = false;
};

}  // namespace VehicleSupport
}  // namespace Game
