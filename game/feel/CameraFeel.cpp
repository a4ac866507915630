/*
 * Adds a shake offset and extra field of view to the main camera in late update and takes both off
 * again before the next update. What was added is remembered in m_camera, m_offset and m_fovAdded,
 * and Restore is the one place that undoes it.
 */
#include "game/feel/CameraFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace Game {

void CameraFeel::Shake(float strength, float seconds)
{
    // A running shake gives way only to one at least as strong as what is left of it.
    if (strength <= 0.0f || seconds <= 0.0f || strength < ShakeStrength()) return;
    m_shakeStrength = strength;
    m_shakeSeconds = seconds;
    m_shakeLeft = seconds;
}

void CameraFeel::SetSpeedCue(float share) { m_speedCue = std::clamp(share, 0.0f, 1.0f); }

float CameraFeel::ShakeStrength() const
{
    if (m_shakeLeft <= 0.0f || m_shakeSeconds <= 0.0f) return 0.0f;
    // Squared fade: halfway through, a shake of 0.4 is down to 0.1.
    const float t = m_shakeLeft / m_shakeSeconds;
    return m_shakeStrength * t * t;
}

void CameraFeel::Restore()
{
    if (Engine::Camera* camera = m_camera.Get()) {
        Engine::Transform& t = camera->GetTransform();
        // Subtracts the offset instead of setting a saved position, so a move made in between is
        // kept.
        t.SetPosition(t.Position() - m_offset);
        camera->SetFieldOfView(camera->FieldOfView() - m_fovAdded);
    }
    m_camera = nullptr;
    m_offset = glm::vec3(0.0f);
    m_fovAdded = 0.0f;
}

void CameraFeel::OnUpdate(Engine::World&) { Restore(); }

void CameraFeel::OnSceneUnloading(Engine::World&) { Restore(); }

void CameraFeel::OnLateUpdate(Engine::World&)
{
    // Does nothing after a normal update, but prevents offsets from adding up if late update runs
    // twice.
    Restore();
    const float dt = Engine::Time::UnscaledDeltaTime();
    m_shakeLeft = std::max(0.0f, m_shakeLeft - dt);
    // At dt 0.05 this is 0.2, so a full cue takes the widening from 0 to 1.6 degrees; the cap
    // prevents overshoot on long frames.
    const float ease = std::min(1.0f, dt / 0.25f);
    m_widening += (m_speedCue * MaxWidening - m_widening) * ease;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    m_camera = camera;
    const float strength = ShakeStrength();
    if (strength > 0.0f) {
        // Two incommensurate wobbles per axis: irregular, but smooth and the same in every run.
        m_phase += dt * 40.0f;
        const Engine::Transform& t = camera->GetTransform();
        // The weights 0.6 and 0.4 add up to 1, keeping each axis within the strength.
        const float x = std::sin(m_phase * 1.0f) * 0.6f + std::sin(m_phase * 2.7f + 1.3f) * 0.4f;
        const float y = std::sin(m_phase * 1.3f + 0.7f) * 0.6f + std::sin(m_phase * 3.1f + 2.1f) * 0.4f;
        m_offset = (t.Right() * x + t.Up() * y) * strength;
    }
    m_fovAdded = m_widening > 0.01f ? m_widening : 0.0f;
    if (m_offset == glm::vec3(0.0f) && m_fovAdded == 0.0f) {
        m_camera = nullptr;  // nothing to take back: the camera is left untouched
        return;
    }
    Engine::Transform& t = camera->GetTransform();
    t.SetPosition(t.Position() + m_offset);
    camera->SetFieldOfView(camera->FieldOfView() + m_fovAdded);
}

}  // namespace Game
