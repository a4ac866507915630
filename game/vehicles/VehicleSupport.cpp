/*
 * Holds the behaviour that vehicles share, as free functions working on fields the caller lends,
 * so that the only state kept here between calls is StallWatch's. A ride can end in two ways: a
 * dead zone goes straight to the game-over call, while Defeat swaps the rider for the rag doll and
 * leaves the game-over call to a delayed routine. Both set the caller's isDead, which TakeMarker
 * and StallWatch check before doing anything. Unset fields are reported and the remaining steps
 * still run.
 */
#include "game/vehicles/VehicleSupport.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/Phase.h"
#include "game/flow/PhaseController.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/Wheel.h"
#include "platform/camera_rig/VirtualCamera.h"

namespace Game::VehicleSupport {
namespace {

// `operation` only names the failed call in the error; callers must handle a null result.
GameManager* Manager(const Engine::Component& vehicle, const char* operation)
{
    GameManager* manager = GameManager::Instance();
    if (!manager)
        Engine::Log::Error(Engine::ContentText("{}: {} found no GameManager registered", Engine::ComponentPlace(vehicle), operation));
    return manager;
}

}  // namespace

Marker MarkerOf(const Engine::GameObject& object)
{
    if (object.CompareTag(SecondPhaseTag)) return Marker::SecondPhase;
    if (object.CompareTag(ThirdPhaseTag)) return Marker::ThirdPhase;
    if (object.CompareTag(FourthPhaseTag)) return Marker::FourthPhase;
    if (object.CompareTag(DeadZoneTag)) return Marker::DeadZone;
    return Marker::None;
}

void TakeMarker(const Engine::Component& vehicle, Engine::GameObject& object,
                const Engine::Handle<PhaseController>& phaseController, bool& isDead,
                const std::function<void(Marker)>& react)
{
    if (isDead) return;
    const Marker marker = MarkerOf(object);
    if (marker == Marker::None) return;
    if (marker == Marker::DeadZone) {
        // Unlike Defeat, this shows no rag doll, leaves the time scale alone and doesn't wait.
        // `react` isn't called either, so a vehicle can't respond to a dead zone there.
        EndAtDeadZone(vehicle);
        isDead = true;
        return;
    }
    if (react) react(marker);
    // None and DeadZone have returned by now, so the last branch can only be the fourth phase.
    if (PhaseController* phases = Phases(vehicle, phaseController)) {
        if (marker == Marker::SecondPhase) phases->SecondPhase();
        else if (marker == Marker::ThirdPhase) phases->ThirdPhase();
        else phases->FourthPhase();
    }
    // Done even when the phase controller is missing, so that the vehicle's reaction isn't
    // triggered again by the same marker.
    object.SetActive(false);
}

PhaseController* Phases(const Engine::Component& vehicle, const Engine::Handle<PhaseController>& phaseController)
{
    PhaseController* phases = phaseController.Get();
    if (!phases) ReportField(vehicle, "m_phaseController", "is not set; the marker changes no phase");
    return phases;
}

void TurnOffPanels(const Engine::Component& vehicle)
{
    if (GameManager* manager = Manager(vehicle, "TurnOffPanels")) manager->TurnOffPanels();
}

void GameOver(const Engine::Component& vehicle)
{
    if (GameManager* manager = Manager(vehicle, "GameOverOnLevel")) manager->GameOverOnLevel();
}

void EndAtDeadZone(const Engine::Component& vehicle)
{
    TurnOffPanels(vehicle);
    GameOver(vehicle);
}

void SetModelActive(const Engine::Component& vehicle, const Engine::Handle<Engine::Transform>& model, std::string_view field,
                    bool active)
{
    if (Engine::Transform* transform = model.Get()) transform->GetGameObject().SetActive(active);
    else ReportField(vehicle, field, active ? "is not set; it can't be shown" : "is not set; it can't be hidden");
}

void Retarget(const Engine::Component& vehicle, const std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>>& cameras,
              const Engine::Handle<Engine::Transform>& target)
{
    Engine::Transform* aim = target.Get();
    if (!aim) ReportField(vehicle, "m_cameraTargetTransform", "is not set; the cameras lose their target");
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Orvik::CameraRig::VirtualCamera* camera = cameras[i].Get();
        if (!camera) {
            ReportField(vehicle, "m_cameraList", "has no camera at entry {}; it is skipped", i);
            continue;
        }
        // A null target is passed on as well: the cameras are cleared rather than left on their
        // former target.
        camera->SetFollow(aim);
        camera->SetLookAt(aim);
    }
}

void DriveWheel(const Engine::Component& vehicle, const Engine::Handle<Wheel>& wheel, float speed,
                std::string_view vehicleName)
{
    if (Wheel* driven = wheel.Get()) driven->SetSpeed(speed);
    else ReportField(vehicle, "m_wheel", "is not set; the {} can't drive", vehicleName);
}

void Defeat(Engine::Component& vehicle, Engine::Routine gameOver, bool& isDead, const RiderParts& rider)
{
    vehicle.StartRoutine(std::move(gameOver));
    TurnOffPanels(vehicle);
    isDead = true;
    Engine::Time::SetTimeScale(0.75f);
    if (AnimationController* animation = rider.animationController.Get()) animation->StopAnimation();
    else ReportField(vehicle, "m_animationController", "is not set; no animation is stopped");
    Retarget(vehicle, rider.cameraList, rider.cameraTargetTransform);
    // The rider is hidden before the rag doll appears, so the two are not active together. Ragdoll
    // can still copy the pose, as its search by name doesn't check whether objects are active.
    SetModelActive(vehicle, rider.characterModel, "m_characterModel", false);
    // Must come before the activation below, which makes Ragdoll throw its bones. An unset handle
    // is passed over silently here because SetModelActive reports it next.
    if (rider.detachRagdoll)
        if (Engine::Transform* ragdoll = rider.ragdollModel.Get()) ragdoll->SetParent(nullptr, true);
    SetModelActive(vehicle, rider.ragdollModel, "m_ragdollModel", true);
}

Engine::Routine GameOverAfter(const Engine::Component& vehicle, float delay)
{
    // `vehicle` is a reference kept across the wait, so the component must still exist when the
    // routine resumes. The manager is looked up only afterwards, so the one registered at that
    // time is used.
    co_await Engine::WaitForSeconds{delay};
    GameOver(vehicle);
}

float LeanAngle(float vz, float minAngle, float maxAngle, float maxVelocity)
{
    // With limits -30 and 30 and a maximum of 10, a speed of 5 gives t = 15 / 20 = 0.75 and a
    // pitch of 15 degrees; 25 gives 1.75, clamped to 1, so 30. Standing still gives the midpoint
    // of the two limits, which is level only if they are symmetric.
    const float t = std::clamp((vz + maxVelocity) / (2.0f * maxVelocity), 0.0f, 1.0f);
    return minAngle + (maxAngle - minAngle) * t;
}

void CheckLean(const Engine::Component& vehicle, const LeanParts& lean)
{
    if (!lean.rigidbodyRoot) ReportField(vehicle, "m_rigidbodyRoot", "is not set; the rider doesn't lean");
    if (!lean.person) ReportField(vehicle, "m_person", "is not set; the rider doesn't lean");
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(lean.maxVelocity > 0.0f)) ReportField(vehicle, "m_maxVelocity", "is not above 0; the rider doesn't lean");
}

void Lean(const LeanParts& lean)
{
    const Engine::Rigidbody* root = lean.rigidbodyRoot.Get();
    Engine::Transform* person = lean.person.Get();
    // The same conditions that CheckLean reports, silent here because this runs every physics step
    // and would flood the log.
    if (!root || !person || !(lean.maxVelocity > 0.0f)) return;
    const float pitch = LeanAngle(root->Velocity().z, lean.minAngle, lean.maxAngle, lean.maxVelocity);
    const glm::vec3 euler = person->EulerAngles();
    person->SetEulerAngles({pitch, euler.y, euler.z});
}

bool StallWatch::StepFixed(const Engine::Handle<Wheel>& wheel, const Engine::Handle<PhaseController>& phaseController,
                           bool isDead)
{
    const Wheel* driven = wheel.Get();
    // An unset wheel becomes a null body, for which Step returns false: such a vehicle is never
    // found stalled.
    return Step(driven ? &driven->GetTransform() : nullptr, phaseController.Get(), isDead, Engine::Time::FixedDeltaTime);
}

bool StallWatch::Step(const Engine::Transform* body, const PhaseController* phases, bool isDead, float deltaTime)
{
    if (!body || !phases || isDead || m_reported || !(deltaTime > 0.0f)) return false;
    const glm::vec3 position = body->Position();
    // The speed limit is turned into a distance per step: 0.05 m/s over 0.02 s is 0.001 m. The
    // first call has nothing to compare with and counts as moved. Only neighbouring steps are
    // compared, so a steady creep of 0.04 m/s is still a stall, although it covers 12 cm in 3
    // seconds.
    const bool moved = !m_hasLast || glm::length(position - m_lastPosition) > StillSpeed * deltaTime;
    // Stored before the phase is checked, so that the first step of the second phase is compared
    // with the step just before it.
    m_lastPosition = position;
    m_hasLast = true;
    const Phase phase = phases->CurrentPhase();
    // Still time has to be unbroken: after 2.9 seconds at rest, one moving step or a change to
    // another phase starts the count from 0 again.
    if (moved || (phase != Phase::SecondPhase && phase != Phase::ThirdPhase)) {
        m_stillFor = 0.0f;
        return false;
    }
    m_stillFor += deltaTime;
    if (m_stillFor < StallSeconds) return false;
    // Never cleared in this class, so one watch reports a single stall; a new ride needs a new
    // watch.
    m_reported = true;
    return true;
}

}  // namespace Game::VehicleSupport
