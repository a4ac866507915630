/*
 * Each late update moves the sound to the driven wheel and sets its pitch and volume from the
 * wheel's spin. Without a source nothing happens; without a vehicle or wheel the sound stops.
 */
#include "game/feel/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/feel/VehicleLocator.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/Wheel.h"

namespace Game {

float EngineHum::PitchFor(float spin) const
{
    // With the default fields, a spin of 10 or -10 gives 0.5 and so a pitch of 1.05. A top spin of
    // 0 means idle pitch, not a division by zero.
    const float t = m_topSpin > 0.0f ? std::clamp(std::fabs(spin) / m_topSpin, 0.0f, 1.0f) : 0.0f;
    return m_idlePitch + (m_topPitch - m_idlePitch) * t;
}

void EngineHum::LateUpdate()
{
    Engine::AudioSource* source = m_source.Get();
    if (!source) return;
    // Read once, with -1 meaning not yet read, because the volume is overwritten below and would
    // otherwise shrink every frame.
    if (m_fullVolume < 0.0f) m_fullVolume = source->Volume();
    const IVehicle* vehicle = VehicleLocator::Vehicle();
    const Wheel* wheel = vehicle ? VehicleLocator::DrivenWheel() : nullptr;
    if (!wheel) {
        if (source->IsPlaying()) source->Stop();
        return;
    }
    GetTransform().SetPosition(wheel->GetTransform().Position());
    // The spin the body has (the wheel may slip or be held), else the speed the vehicle asks for.
    const Engine::Rigidbody* body = wheel->GetComponent<Engine::Rigidbody>();
    const float spin = body ? glm::length(body->AngularVelocity()) : wheel->Speed();
    // A living vehicle resets the fade to 1, which starts the sound again below.
    if (vehicle->IsDead()) m_fade = m_fadeSeconds > 0.0f ? std::max(0.0f, m_fade - Engine::Time::UnscaledDeltaTime() / m_fadeSeconds) : 0.0f;
    else m_fade = 1.0f;
    const float speedShare = m_topSpin > 0.0f ? std::clamp(std::fabs(spin) / m_topSpin, 0.0f, 1.0f) : 0.0f;
    source->SetPitch(PitchFor(spin));
    source->SetVolume(m_fullVolume * (m_idleVolume + (1.0f - m_idleVolume) * speedShare) * m_fade);
    if (m_fade <= 0.0f) {
        if (source->IsPlaying()) source->Stop();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

}  // namespace Game
