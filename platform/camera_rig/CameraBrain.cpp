/*
 * Copies the live virtual camera's position and rotation to this object, or mixes them with a
 * starting pose while a blend runs. Awake just enlists the brain; CameraRigSystem then calls
 * UpdateView with the camera it chose. A change is noticed by comparing that camera with m_active,
 * and it either cuts or restarts the blend clock.
 */
#include "platform/camera_rig/CameraBrain.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "platform/camera_rig/CameraRigSystem.h"
#include "platform/camera_rig/VirtualCamera.h"

namespace Orvik::CameraRig {
namespace {

// Slack when comparing blend time with the blend's length (float rounding of frame deltas).
constexpr float TimeTolerance = 1e-5f;

float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void CameraBrain::Awake()
{
    if (Engine::World* world = GetWorld()) world->System<CameraRigSystem>().Add(*this);
}

void CameraBrain::UpdateView(VirtualCamera* live, float deltaTime)
{
    if (!live) return;
    Engine::Transform& self = GetTransform();

    if (live != m_active.Get()) {
        if (!m_hasView || !(m_defaultBlend > 0.0f)) {
            m_blending = false;
        } else {
            // Leaving a settled camera: keep following it. Otherwise start from the view as it is.
            VirtualCamera* previous = m_blending ? nullptr : m_active.Get();
            m_blendFrom = previous;
            m_fromPosition = self.Position();
            m_fromRotation = self.Rotation();
            m_blending = true;
            m_blendElapsed = 0.0f;
            // Copied so that SetDefaultBlend during a blend affects the next one, not this one.
            m_blendDuration = m_defaultBlend;
        }
        m_active = live;
    } else if (m_blending) {
        // The frame that switches camera skips this, so a blend opens at 0 and shows the starting
        // pose unchanged.
        m_blendElapsed += deltaTime;
    }

    const Engine::Transform& target = live->GetTransform();
    glm::vec3 position = target.Position();
    glm::quat rotation = target.Rotation();
    if (m_blending) {
        // Once the camera being left is gone or no longer live, its last pose stays frozen as the
        // start.
        if (VirtualCamera* from = m_blendFrom.Get(); from && from->IsLive()) {
            m_fromPosition = from->GetTransform().Position();
            m_fromRotation = from->GetTransform().Rotation();
        }
        if (m_blendElapsed + TimeTolerance >= m_blendDuration) {
            m_blending = false;
            m_blendFrom = nullptr;
        } else {
            // Half a second into a 2 second blend the input is 0.25 and s is 0.15625, a slow
            // start.
            const float s = EaseInOut(m_blendElapsed / m_blendDuration);
            position = m_fromPosition + (position - m_fromPosition) * s;
            rotation = glm::slerp(m_fromRotation, rotation, s);
        }
    }
    self.SetPosition(position);
    self.SetRotation(rotation);
    m_hasView = true;
}

}  // namespace Orvik::CameraRig
