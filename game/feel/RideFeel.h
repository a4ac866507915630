#pragma once

#include "engine/base/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// The ride's visual feel, watching the game once per late frame:
/// - dust: the particle system m_dust sits under the driven wheel and emits up to m_dustRate particles
///   per second as the wheel spins up toward m_topSpin rad/s, while the wheel is on the ground (a ray
///   down from its centre meets a surface within m_groundReach metres);
/// - crash: when the vehicle is defeated, m_sparks bursts m_sparkCount particles at the vehicle and
///   the camera shakes by m_shakeStrength metres over m_shakeSeconds (CameraFeel);
/// - confetti: when the level-complete panel shows, m_confetti bursts m_confettiCount particles
///   m_confettiDistance metres in front of the camera, a little above its centre;
/// - speed cue: while the wheel spins at more than m_speedCueFrom of m_topSpin and the ride is in its
///   first phase, the field of view widens (CameraFeel::SetSpeedCue), easing back otherwise.
///
/// Content: {"type": "RideFeel", "m_dust": {"ref": ...}, "m_sparks": {"ref": ...}, "m_confetti": {"ref":
/// ...}, "m_dustRate": 40, "m_topSpin": 20, "m_groundReach": 0.8, "m_sparkCount": 60, "m_shakeStrength":
/// 0.35, "m_shakeSeconds": 0.5, "m_confettiCount": 120, "m_confettiDistance": 6, "m_speedCueFrom": 0.8}.
class RideFeel final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<RideFeel>& t);

protected:
    void LateUpdate() override;

private:
    void UpdateDust(float& spinShare);

    Engine::Handle<Engine::ParticleSystem> m_dust;
    Engine::Handle<Engine::ParticleSystem> m_sparks;
    Engine::Handle<Engine::ParticleSystem> m_confetti;
    float m_dustRate = 40.0f;
    float m_topSpin = 20.0f;
    float m_groundReach = 0.8f;
    int m_sparkCount = 60;
    float m_shakeStrength = 0.35f;
    float m_shakeSeconds = 0.5f;
    int m_confettiCount = 120;
    float m_confettiDistance = 6.0f;
    float m_speedCueFrom = 0.8f;

    bool m_dead = false;
    bool m_completeShown = false;
};

}  // namespace Game
