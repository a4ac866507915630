/*
 * Drives particles and camera effects from the ride's state, once per late frame. UpdateDust runs
 * first because it also measures the wheel's spin as a share of m_topSpin, which LateUpdate later
 * turns into the camera's speed cue. Sparks with a shake, and confetti, are single bursts: m_dead
 * and m_completeShown hold last frame's state, so they fire only on a change from false to true. A
 * missing particle system or camera skips just its own effect.
 */
#include "game/feel/RideFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/feel/CameraFeel.h"
#include "game/feel/VehicleLocator.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/Wheel.h"

namespace Game {

void RideFeel::Reflect(Engine::TypeBuilder<RideFeel>& t)
{
    t.Field("m_dust", &RideFeel::m_dust)
        .Field("m_sparks", &RideFeel::m_sparks)
        .Field("m_confetti", &RideFeel::m_confetti)
        .Field("m_dustRate", &RideFeel::m_dustRate)
        .Field("m_topSpin", &RideFeel::m_topSpin)
        .Field("m_groundReach", &RideFeel::m_groundReach)
        .Field("m_sparkCount", &RideFeel::m_sparkCount)
        .Field("m_shakeStrength", &RideFeel::m_shakeStrength)
        .Field("m_shakeSeconds", &RideFeel::m_shakeSeconds)
        .Field("m_confettiCount", &RideFeel::m_confettiCount)
        .Field("m_confettiDistance", &RideFeel::m_confettiDistance)
        .Field("m_speedCueFrom", &RideFeel::m_speedCueFrom);
}

// Places and feeds the dust, and returns the spin share, 0 to 1, through spinShare. With m_topSpin
// 20 and m_dustRate 40, a spin of 10 rad/s gives a share of 0.5 and a rate of 20 particles per
// second.
void RideFeel::UpdateDust(float& spinShare)
{
    // Set first so that the early return without a wheel also hands back 0.
    spinShare = 0.0f;
    Engine::ParticleSystem* dust = m_dust.Get();
    // A wheel is looked up only when there is a vehicle, which is why the vehicle can be
    // dereferenced without a test at the end.
    const Wheel* wheel = VehicleLocator::Vehicle() ? VehicleLocator::DrivenWheel() : nullptr;
    if (!wheel) {
        if (dust) dust->SetEmitting(false);
        return;
    }
    const Engine::Rigidbody* body = wheel->GetComponent<Engine::Rigidbody>();
    // Both sources drop the direction of rotation, so rolling backwards raises dust as well.
    const float spin = body ? glm::length(body->AngularVelocity()) : std::fabs(wheel->Speed());
    spinShare = m_topSpin > 0.0f ? std::clamp(spin / m_topSpin, 0.0f, 1.0f) : 0.0f;
    // The share is already computed here, so the speed cue works without a dust system.
    if (!dust) return;
    const glm::vec3 centre = wheel->GetTransform().Position();
    Engine::RaycastHit hit;
    bool grounded = false;
    // The ray starts at the wheel's centre, so a hit on the wheel's own rigid body is not taken
    // for ground.
    if (Engine::World* world = GetWorld())
        grounded = world->System<Engine::PhysicsWorld>().Raycast(centre, {0, -1, 0}, m_groundReach, hit) && hit.rigidbody != body;
    dust->GetTransform().SetPosition(grounded ? hit.point : centre);
    dust->SetRate(m_dustRate * spinShare);
    // Spin at or below 5% of the top, 1 rad/s with the default 20, raises no dust.
    dust->SetEmitting(grounded && spinShare > 0.05f && !VehicleLocator::Vehicle()->IsDead());
}

void RideFeel::LateUpdate()
{
    float spinShare = 0.0f;
    UpdateDust(spinShare);
    Engine::World* world = GetWorld();
    CameraFeel* camera = world ? &world->System<CameraFeel>() : nullptr;

    const IVehicle* vehicle = VehicleLocator::Vehicle();
    const bool dead = vehicle && vehicle->IsDead();
    if (dead && !m_dead) {
        // The emitter is moved before it emits so that the burst starts at the vehicle.
        if (Engine::ParticleSystem* sparks = m_sparks.Get()) {
            if (const Engine::Component* body = VehicleLocator::VehicleComponent())
                sparks->GetTransform().SetPosition(body->GetTransform().Position());
            sparks->Emit(m_sparkCount);
        }
        if (camera) camera->Shake(m_shakeStrength, m_shakeSeconds);
    }
    m_dead = dead;

    const UIManager* panels = UIManager::Instance();
    const Engine::GameObject* complete = panels ? panels->MCompletePanel() : nullptr;
    const bool shown = complete && complete->ActiveInHierarchy();
    if (shown && !m_completeShown) {
        Engine::ParticleSystem* confetti = m_confetti.Get();
        const Engine::Camera* view = Engine::Camera::Main();
        if (confetti && view) {
            const Engine::Transform& eye = view->GetTransform();
            // The rise scales with the distance, which keeps the burst at the same angle above the
            // view's centre: at 6 m it is 2.4 m up.
            confetti->GetTransform().SetPosition(eye.Position() + eye.Forward() * m_confettiDistance + eye.Up() * (0.4f * m_confettiDistance));
            confetti->Emit(m_confettiCount);
        }
    }
    m_completeShown = shown;

    if (camera) {
        const PhaseController* phases = PhaseController::Instance();
        const bool riding = phases && phases->CurrentPhase() == Phase::FirstPhase && !dead;
        // Rescales the share so that the threshold gives 0 and top spin gives 1: with 0.8, a share
        // of 0.9 gives 0.1 / 0.2 = 0.5. Below the threshold the value is negative. A threshold of
        // 1 or more gives 0 and avoids dividing by zero.
        const float cue = riding && m_speedCueFrom < 1.0f ? (spinShare - m_speedCueFrom) / (1.0f - m_speedCueFrom) : 0.0f;
        camera->SetSpeedCue(cue);
    }
}

}  // namespace Game
