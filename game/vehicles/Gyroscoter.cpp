/*
 * Wires one vehicle's fields to the helpers in VehicleSupport, which do the driving, leaning,
 * marker handling and defeat. Gas button events set the wheel speed, trigger contacts go through
 * TakeMarker, and each physics step feeds the stall watch and then leans the rider. m_isDead ties
 * these paths together: TakeMarker and Defeat take it by reference and set it, after which markers
 * are ignored and the stall watch stays quiet.
 */
#include "game/vehicles/Gyroscoter.h"

#include "engine/physics/Collider.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/VehicleSupport.h"
#include "game/vehicles/Wheel.h"
#include "platform/camera_rig/VirtualCamera.h"
#include "platform/tween/Tween.h"

namespace Game {

void Gyroscoter::Reflect(Engine::TypeBuilder<Gyroscoter>& t)
{
    t.Field("m_phaseController", &Gyroscoter::m_phaseController)
        .Field("m_wheel", &Gyroscoter::m_wheel)
        .Field("m_characterModel", &Gyroscoter::m_characterModel)
        .Field("m_ragdollModel", &Gyroscoter::m_ragdollModel)
        .Field("m_animationController", &Gyroscoter::m_animationController)
        .Field("m_rigidbodyRoot", &Gyroscoter::m_rigidbodyRoot)
        .Field("m_person", &Gyroscoter::m_person)
        .Field("m_cameraTargetTransform", &Gyroscoter::m_cameraTargetTransform)
        .Field("m_cameraList", &Gyroscoter::m_cameraList)
        .Field("m_minAngle", &Gyroscoter::m_minAngle)
        .Field("m_maxAngle", &Gyroscoter::m_maxAngle)
        .Field("m_maxVelocity", &Gyroscoter::m_maxVelocity)
        .Method("DoFlip", &Gyroscoter::DoFlip)
        .Method("ChangeCameraTarget", &Gyroscoter::ChangeCameraTarget)
        .Method("Stop", &Gyroscoter::Stop)
        .Method("Defeat", &Gyroscoter::Defeat);
}

float Gyroscoter::LeanAngle(float vz, float minAngle, float maxAngle, float maxVelocity)
{
    return VehicleSupport::LeanAngle(vz, minAngle, maxAngle, maxVelocity);
}

void Gyroscoter::Start()
{
    // The events belong to the GasButton class, not to an instance, so they can outlive this
    // component: each pair subscribed here must be dropped in OnDestroy.
    GasButton::OnPointerDownEvent.Subscribe(this, &Gyroscoter::Gas);
    GasButton::OnPointerUpEvent.Subscribe(this, &Gyroscoter::Brake);
    VehicleSupport::CheckLean(*this, Lean());
}

void Gyroscoter::OnDestroy()
{
    GasButton::OnPointerDownEvent.Unsubscribe(this, &Gyroscoter::Gas);
    GasButton::OnPointerUpEvent.Unsubscribe(this, &Gyroscoter::Brake);
}

void Gyroscoter::FixedUpdate()
{
    if (m_stallWatch.StepFixed(m_wheel, m_phaseController, m_isDead)) Defeat();
    VehicleSupport::Lean(Lean());
}

VehicleSupport::LeanParts Gyroscoter::Lean() const
{
    // Only the three numbers are copied; the two handles are held by reference, so the result must
    // not outlive this component.
    return {m_rigidbodyRoot, m_person, m_minAngle, m_maxAngle, m_maxVelocity};
}

void Gyroscoter::Gas(Engine::UI::PointerEventData&) { SetWheelSpeed(75.0f); }

void Gyroscoter::Brake(Engine::UI::PointerEventData&) { SetWheelSpeed(0.0f); }

void Gyroscoter::Stop() { SetWheelSpeed(0.0f); }

void Gyroscoter::SetWheelSpeed(float speed) { VehicleSupport::DriveWheel(*this, m_wheel, speed, "gyroscooter"); }

void Gyroscoter::DoFlip()
{
    // From a pitch of 0 this is 750 / 2 = 375 degrees per second, and the pose left at the end is
    // 750 - 720 = 30 degrees.
    Orvik::Tween::Rotate(GetTransform(), {750.0f, 0.0f, 0.0f}, 2.0f, Orvik::Tween::RotateMode::FastBeyond360)
        .SetEase(Orvik::Tween::Ease::Linear);
}

void Gyroscoter::OnTriggerEnter(Engine::Collider& other)
{
    // The lambda runs inside TakeMarker, before the phase controller moves on. A fourth-phase
    // marker only stops the wheel; a third-phase one gets no reaction here.
    VehicleSupport::TakeMarker(*this, other.GetGameObject(), m_phaseController, m_isDead, [this](VehicleSupport::Marker marker) {
        if (marker == VehicleSupport::Marker::SecondPhase) DoFlip();
        if (marker == VehicleSupport::Marker::SecondPhase || marker == VehicleSupport::Marker::FourthPhase) SetWheelSpeed(0.0f);
    });
}

void Gyroscoter::Defeat()
{
    VehicleSupport::Defeat(*this, OpenGameOverScreen(), m_isDead,
                           {m_animationController, m_characterModel, m_ragdollModel, m_cameraTargetTransform, m_cameraList,
                            /*detachRagdoll=*/true});
}

void Gyroscoter::ChangeCameraTarget() { VehicleSupport::Retarget(*this, m_cameraList, m_cameraTargetTransform); }

Engine::Routine Gyroscoter::OpenGameOverScreen()
{
    // The delay runs on scaled time, so while Defeat's time scale of 0.75 holds, the default 3
    // seconds last 3 / 0.75 = 4 seconds of real time.
    return VehicleSupport::GameOverAfter(*this, m_gameOverScreenDelay);
}

}  // namespace Game
