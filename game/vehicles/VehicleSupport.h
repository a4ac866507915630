#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace Orvik::CameraRig {
class VirtualCamera;
}

namespace Game {

class AnimationController;
class PhaseController;
class Wheel;

/// What the bike and the gyroscooter do alike. Each helper reports content that a vehicle left
/// unset as an error naming the vehicle's object and the field, and carries on without it.
namespace VehicleSupport {

/// Tags of the markers a vehicle reacts to.
inline constexpr std::string_view SecondPhaseTag = "SecondPhase";
inline constexpr std::string_view ThirdPhaseTag = "ThirdPhase";
inline constexpr std::string_view FourthPhaseTag = "FourthPhase";
inline constexpr std::string_view DeadZoneTag = "DeadZone";

/// The markers a vehicle reacts to, by their tags.
enum class Marker { None, SecondPhase, ThirdPhase, FourthPhase, DeadZone };
/// Which marker `object` is, by its tag; Marker::None for any other object.
Marker MarkerOf(const Engine::GameObject& object);

/// A vehicle's trigger touched `object`; nothing happens while `isDead`. A phase marker first gets the
/// vehicle's own reaction (`react`, may be empty: the bike's flip animation, the gyroscooter's flip and
/// stopped wheel), then moves the phase controller to its phase and is switched off. A dead zone ends
/// the ride at once (EndAtDeadZone), stays active and leaves the vehicle dead.
void TakeMarker(const Engine::Component& vehicle, Engine::GameObject& object,
                const Engine::Handle<PhaseController>& phaseController, bool& isDead,
                const std::function<void(Marker)>& react);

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
/// Sets the driven wheel's speed (m_wheel); `vehicleName` says who can't drive when it is unset.
void DriveWheel(const Engine::Component& vehicle, const Engine::Handle<Wheel>& wheel, float speed,
                std::string_view vehicleName);

/// The parts of a vehicle a defeat changes (its fields of these names), borrowed for one call.
struct RiderParts {
    const Engine::Handle<AnimationController>& animationController;
    const Engine::Handle<Engine::Transform>& characterModel;
    const Engine::Handle<Engine::Transform>& ragdollModel;
    const Engine::Handle<Engine::Transform>& cameraTargetTransform;
    const std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>>& cameraList;
    /// The rag doll leaves the vehicle (keeping its world placement) before it is shown.
    bool detachRagdoll = false;
};
/// Throws the rider off: starts `gameOver` on the vehicle, hides the panels, leaves the vehicle dead,
/// sets the time scale to 0.75, stops the animators, retargets the cameras and swaps the rider model for
/// the rag doll. No guard: every call repeats all of it and starts another routine.
void Defeat(Engine::Component& vehicle, Engine::Routine gameOver, bool& isDead, const RiderParts& rider);
/// The game-over routine: waits `delay` seconds of scaled time, then GameOver.
Engine::Routine GameOverAfter(const Engine::Component& vehicle, float delay);

/// The rider's pitch in degrees for a speed `vz` along +Z: from `minAngle` at -`maxVelocity` to
/// `maxAngle` at +`maxVelocity`, linear in between and held beyond. `maxVelocity` must be above 0.
float LeanAngle(float vz, float minAngle, float maxAngle, float maxVelocity);
/// A rider that leans with the speed (its vehicle's fields of these names), borrowed for one call.
struct LeanParts {
    const Engine::Handle<Engine::Rigidbody>& rigidbodyRoot;
    const Engine::Handle<Engine::Transform>& person;
    float minAngle;
    float maxAngle;
    float maxVelocity;
};
/// Reports the lean parts that content left unusable (called before the first frame).
void CheckLean(const Engine::Component& vehicle, const LeanParts& lean);
/// Sets the person's X angle to LeanAngle of the root body's speed along +Z, keeping its other angles;
/// nothing while a part is unusable. Called every physics step.
void Lean(const LeanParts& lean);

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
    /// Step for a vehicle's FixedUpdate: its driven wheel (m_wheel) moves with it, and the step takes
    /// the fixed step's time.
    bool StepFixed(const Engine::Handle<Wheel>& wheel, const Engine::Handle<PhaseController>& phaseController, bool isDead);

private:
    glm::vec3 m_lastPosition{0.0f};
    bool m_hasLast = false;
    float m_stillFor = 0.0f;
    bool m_reported = false;
};

}  // namespace VehicleSupport
}  // namespace Game
