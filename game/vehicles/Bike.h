#pragma once

#include <vector>

#include "engine/base/Handle.h"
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

/// The default vehicle. Drives while the gas button is held (wheel speed 75, throttle 1), reports the
/// tagged markers its trigger touches to the phase controller, and on defeat throws the rider off: the
/// rider model gives way to the rag doll, the cameras turn to the camera target, the panels go away and
/// the game-over panel opens 3 seconds of scaled time later.
///
/// Subscribes Gas and Brake to GasButton's press and release events before its first frame and removes
/// both subscriptions when destroyed. Once dead it ignores every marker.
class Bike final : public Engine::Component, public IVehicle {
public:
    /// Throttle: 1 while the gas button is held, 0 otherwise.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    /// Gas button press: wheel speed 75, throttle 1. The event data is not used.
    void Gas(Engine::UI::PointerEventData& eventData);
    /// Gas button release: wheel speed 0, throttle 0.
    void Brake(Engine::UI::PointerEventData& eventData);

    /// Wheel speed 0, throttle 0.
    void Stop() override;
    /// Starts the game-over routine, hides the panels, dies, sets the time scale to 0.75, stops the
    /// animators, retargets the cameras and swaps the rider for the rag doll. No guard: every call
    /// repeats all of it and starts another routine; the wheel keeps its speed.
    void Defeat() override;
    bool IsDead() const override { return m_isDead; }
    void SetIsDead(bool isDead) override { m_isDead = isDead; }

    /// Every virtual camera of m_cameraList follows and looks at m_cameraTargetTransform.
    void ChangeCameraTarget();
    /// The game-over routine: waits m_gameOverScreenDelay seconds of scaled time, then
    /// GameManager::GameOverOnLevel().
    Engine::Routine OpenGameOverScreen();

    static void Reflect(Engine::TypeBuilder<Bike>& t);

protected:
    void Start() override;
    /// Defeats a ride that stalled in the stunt (VehicleSupport::StallWatch).
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SetWheelSpeed(float speed);

    float m_speed = 0.0f;
    Engine::Handle<PhaseController> m_phaseController;
    Engine::Handle<AnimationController> m_animationController;
    Engine::Handle<Wheel> m_wheel;
    Engine::Handle<Engine::Transform> m_characterModel;
    Engine::Handle<Engine::Transform> m_ragdollModel;
    Engine::Handle<Engine::Transform> m_cameraTargetTransform;
    std::vector<Engine::Handle<Orvik::CameraRig::VirtualCamera>> m_cameraList;
    float m_gameOverScreenDelay = 3.0f;
    bool m_isDead = false;
    VehicleSupport::StallWatch m_stallWatch;
};

}  // namespace Game
