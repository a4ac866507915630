#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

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

}  // namespace VehicleSupport
}  // namespace Game
