#include "game/vehicles/Gyroscoter.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/routine/WaitForSeconds.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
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
    const float t = std::clamp((vz + maxVelocity) / (2.0f * maxVelocity), 0.0f, 1.0f);
    return minAngle + (maxAngle - minAngle) * t;
}

void Gyroscoter::Start()
{
    GasButton::OnPointerDownEvent.Subscribe(this, &Gyroscoter::Gas);
    GasButton::OnPointerUpEvent.Subscribe(this, &Gyroscoter::Brake);
    if (!m_rigidbodyRoot) ReportField(*this, "m_rigidbodyRoot", "is not set; the rider doesn't lean");
    if (!m_person) ReportField(*this, "m_person", "is not set; the rider doesn't lean");
    if (!(m_maxVelocity > 0.0f)) ReportField(*this, "m_maxVelocity", "is not above 0; the rider doesn't lean");
}

void Gyroscoter::OnDestroy()
{
    GasButton::OnPointerDownEvent.Unsubscribe(this, &Gyroscoter::Gas);
    GasButton::OnPointerUpEvent.Unsubscribe(this, &Gyroscoter::Brake);
}

void Gyroscoter::FixedUpdate()
{
    const Wheel* wheel = m_wheel.Get();
    if (m_stallWatch.Step(wheel ? &wheel->GetTransform() : nullptr, m_phaseController.Get(), m_isDead, Engine::Time::FixedDeltaTime))
        Defeat();

    const Engine::Rigidbody* root = m_rigidbodyRoot.Get();
    Engine::Transform* person = m_person.Get();
    if (!root || !person || !(m_maxVelocity > 0.0f)) return;
    const float pitch = LeanAngle(root->Velocity().z, m_minAngle, m_maxAngle, m_maxVelocity);
    const glm::vec3 euler = person->EulerAngles();
    person->SetEulerAngles({pitch, euler.y, euler.z});
}

void Gyroscoter::Gas(Engine::UI::PointerEventData&) { SetWheelSpeed(75.0f); }

void Gyroscoter::Brake(Engine::UI::PointerEventData&) { SetWheelSpeed(0.0f); }

void Gyroscoter::Stop() { SetWheelSpeed(0.0f); }

void Gyroscoter::SetWheelSpeed(float speed)
{
    if (Wheel* wheel = m_wheel.Get()) wheel->SetSpeed(speed);
    else ReportField(*this, "m_wheel", "is not set; the gyroscooter can't drive");
}

void Gyroscoter::DoFlip()
{
    Orvik::Tween::Rotate(GetTransform(), {750.0f, 0.0f, 0.0f}, 2.0f, Orvik::Tween::RotateMode::FastBeyond360)
        .SetEase(Orvik::Tween::Ease::Linear);
}

void Gyroscoter::OnTriggerEnter(Engine::Collider& other)
{
    if (m_isDead) return;
    Engine::GameObject& marker = other.GetGameObject();
    if (marker.CompareTag(VehicleSupport::SecondPhaseTag)) {
        DoFlip();
        SetWheelSpeed(0.0f);
        if (PhaseController* phases = VehicleSupport::Phases(*this, m_phaseController)) phases->SecondPhase();
        marker.SetActive(false);
    } else if (marker.CompareTag(VehicleSupport::ThirdPhaseTag)) {
        if (PhaseController* phases = VehicleSupport::Phases(*this, m_phaseController)) phases->ThirdPhase();
        marker.SetActive(false);
    } else if (marker.CompareTag(VehicleSupport::FourthPhaseTag)) {
        SetWheelSpeed(0.0f);
        if (PhaseController* phases = VehicleSupport::Phases(*this, m_phaseController)) phases->FourthPhase();
        marker.SetActive(false);
    } else if (marker.CompareTag(VehicleSupport::DeadZoneTag)) {
        VehicleSupport::EndAtDeadZone(*this);
        m_isDead = true;
    }
}

void Gyroscoter::Defeat()
{
    StartRoutine(OpenGameOverScreen());
    VehicleSupport::TurnOffPanels(*this);
    m_isDead = true;
    Engine::Time::SetTimeScale(0.75f);
    if (AnimationController* animation = m_animationController.Get()) animation->StopAnimation();
    else ReportField(*this, "m_animationController", "is not set; no animation is stopped");
    ChangeCameraTarget();
    VehicleSupport::SetModelActive(*this, m_characterModel, "m_characterModel", false);
    if (Engine::Transform* ragdoll = m_ragdollModel.Get()) ragdoll->SetParent(nullptr, true);
    VehicleSupport::SetModelActive(*this, m_ragdollModel, "m_ragdollModel", true);
}

void Gyroscoter::ChangeCameraTarget() { VehicleSupport::Retarget(*this, m_cameraList, m_cameraTargetTransform); }

Engine::Routine Gyroscoter::OpenGameOverScreen()
{
    co_await Engine::WaitForSeconds{m_gameOverScreenDelay};
    VehicleSupport::GameOver(*this);
}

}  // namespace Game
