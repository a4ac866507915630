/*
 * Connects the gas button, the physics callbacks and the stall check to the helpers in
 * VehicleSupport, handing them the bike's own handles and flags. Button events set wheel speed and
 * throttle together, trigger contacts go through TakeMarker, and FixedUpdate turns a stall into a
 * defeat. The marker, stall and defeat helpers are all passed the same m_isDead.
 */
#include "game/vehicles/Bike.h"

#include "engine/physics/Collider.h"
#include "game/flow/FieldReport.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/VehicleSupport.h"
#include "game/vehicles/Wheel.h"
#include "platform/camera_rig/VirtualCamera.h"

namespace Game {

void Bike::Reflect(Engine::TypeBuilder<Bike>& t)
{
    // m_gameOverScreenDelay isn't listed here, so content can't set it and it keeps its default of
    // 3 seconds.
    t.Field("m_phaseController", &Bike::m_phaseController)
        .Field("m_animationController", &Bike::m_animationController)
        .Field("m_wheel", &Bike::m_wheel)
        .Field("m_characterModel", &Bike::m_characterModel)
        .Field("m_ragdollModel", &Bike::m_ragdollModel)
        .Field("m_cameraTargetTransform", &Bike::m_cameraTargetTransform)
        .Field("m_cameraList", &Bike::m_cameraList)
        .Method("ChangeCameraTarget", &Bike::ChangeCameraTarget)
        .Method("Stop", &Bike::Stop)
        .Method("Defeat", &Bike::Defeat);
}

void Bike::Start()
{
    // The events belong to the GasButton class, not to one button, so the bike needs no handle to
    // a button.
    GasButton::OnPointerDownEvent.Subscribe(this, &Bike::Gas);
    GasButton::OnPointerUpEvent.Subscribe(this, &Bike::Brake);
}

void Bike::FixedUpdate()
{
    // Defeat doesn't guard against repeats, so each step on which this is true runs the whole
    // defeat again.
    if (m_stallWatch.StepFixed(m_wheel, m_phaseController, m_isDead)) Defeat();
}

void Bike::OnDestroy()
{
    GasButton::OnPointerDownEvent.Unsubscribe(this, &Bike::Gas);
    GasButton::OnPointerUpEvent.Unsubscribe(this, &Bike::Brake);
}

void Bike::Gas(Engine::UI::PointerEventData&)
{
    SetWheelSpeed(75.0f);
    m_speed = 1.0f;
}

void Bike::Brake(Engine::UI::PointerEventData&)
{
    SetWheelSpeed(0.0f);
    m_speed = 0.0f;
}

// Does the same as Brake but needs no event data, so code that holds only an IVehicle can call it.
void Bike::Stop()
{
    SetWheelSpeed(0.0f);
    m_speed = 0.0f;
}

void Bike::SetWheelSpeed(float speed) { VehicleSupport::DriveWheel(*this, m_wheel, speed, "bike"); }

void Bike::OnTriggerEnter(Engine::Collider& other)
{
    VehicleSupport::TakeMarker(*this, other.GetGameObject(), m_phaseController, m_isDead, [this](VehicleSupport::Marker marker) {
        if (marker != VehicleSupport::Marker::SecondPhase) return;
        // When the animation controller has an arrow track, it holds this trigger until the first
        // arrow instead of firing it on contact.
        if (AnimationController* animation = m_animationController.Get()) animation->SetTrigger("Flip1");
        else ReportField(*this, "m_animationController", "is not set; \"Flip1\" is not fired");
    });
}

void Bike::Defeat()
{
    // The braced values are matched by position. Three of them are Transform handles, so swapping
    // two would still compile but mix up rider, rag doll and camera target.
    VehicleSupport::Defeat(*this, OpenGameOverScreen(), m_isDead,
                           {m_animationController, m_characterModel, m_ragdollModel, m_cameraTargetTransform, m_cameraList});
}

void Bike::ChangeCameraTarget() { VehicleSupport::Retarget(*this, m_cameraList, m_cameraTargetTransform); }

Engine::Routine Bike::OpenGameOverScreen() { return VehicleSupport::GameOverAfter(*this, m_gameOverScreenDelay); }

}  // namespace Game
