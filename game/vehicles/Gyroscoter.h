#pragma once

#include <vector>

#include "engine/base/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/VehicleSupport.h"

namespace Orvik::CameraRig {
class VirtualCamera;
}

namespace Game {

class AnimationController;
class PhaseController;
class Wheel;

/// The second vehicle, ridden when the phase controller has one. Drives, takes markers, dead zones and
/// defeat like the bike, with three differences: every physics step it leans the rider by the root
/// body's speed along +Z; at the "SecondPhase" marker it flips (two turns plus 30 degrees about X over
/// 2 s of scaled time) and stops its wheel; on defeat the rag doll is detached before it is shown.
class Gyroscoter final : public Engine::Component, public IVehicle {
public:
    /// Gas button press: wheel speed 75. The event data is not used.
    void Gas(Engine::UI::PointerEventData& eventData);
    /// Gas button release: wheel speed 0.
    void Brake(Engine::UI::PointerEventData& eventData);

    /// Wheel speed 0.
    void Stop() override;
    /// As the bike's, and the rag doll is detached (keeping its world placement) before it is shown.
    void Defeat() override;
    bool IsDead() const override { return m_isDead; }
    void SetIsDead(bool isDead) override { m_isDead = isDead; }

    /// Tweens this transform to the world Euler angles (750, 0, 0) over 2 s, linear, through the whole
    /// difference beyond 360 degrees.
    void DoFlip();
    /// Every virtual camera of m_cameraList follows and looks at m_cameraTargetTransform.
    void ChangeCameraTarget();
    /// The game-over routine: waits m_gameOverScreenDelay seconds of scaled time, then
    /// GameManager::GameOverOnLevel().
    Engine::Routine OpenGameOverScreen();

    /// The rider's pitch in degrees for a speed `vz` along +Z: from `minAngle` at -`maxVelocity` to
    /// `maxAngle` at +`maxVelocity`, linear in between and held beyond. `maxVelocity` must be above 0.
    static float LeanAngle(float vz, float minAngle, float maxAngle, float maxVelocity);

    static void Reflect(Engine::TypeBuilder<Gyroscoter>& t);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SetWheelSpeed(float speed);
    VehicleSupport::LeanParts Lean() const;

    Engine::Handle<PhaseController> m_phaseController;
    Engine::Handle<Wheel> m_wheel;
    Engine::Handle<Engine::Transform> m_characterModel;
    Engine::Handle<Engine::Transform> m_ragdollModel;
    Engine::Handle<AnimationController> m_animationController;
    Engine::Handle<Engine::Rigidbody> m_rigidbodyRoot;
    Engine::Handle<Engine::Transform> m_person;
    Engine::Handle<Engine::Transform> m_cameraTargetTransform;
    std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>> m_cameraList;
    float m_minAngle = -30.0f;
    float m_maxAngle = 30.0f;
    float m_maxVelocity = 10.0f;
    float m_gameOverScreenDelay = 3.0f;
    bool m_isDead = false;
    VehicleSupport::StallWatch m_stallWatch;
};

}  // namespace Game
