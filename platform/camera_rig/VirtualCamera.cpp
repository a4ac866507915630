/*
 * Moves the camera toward its follow target, then turns it toward its look-at target from the new
 * position, closing part of the gap on each update. OnEnable reports the activation, which sets
 * m_jump so the next UpdatePlacement closes the whole gap at once.
 */
#include "platform/camera_rig/VirtualCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"
#include "platform/camera_rig/CameraRigSystem.h"

namespace Orvik::CameraRig {
namespace {

glm::quat LookRotation(const glm::vec3& direction)
{
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Looking almost straight up or down, world up is nearly parallel to forward and can't fix the
    // roll, so +Z stands in.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(forward, up);  // +Z forward, as Transform::Forward()
}

}  // namespace

float VirtualCamera::DampingFactor(float damping, float deltaTime)
{
    if (!(damping > 0.0f)) return 1.0f;
    // damping is the time to close 99% of the gap: at 1 s, a step of 0.5 s gives 0.9, and two such
    // steps leave 1%.
    return 1.0f - std::pow(0.01f, deltaTime / damping);
}

void VirtualCamera::OnEnable()
{
    if (Engine::World* world = GetWorld()) world->System<CameraRigSystem>().Activate(*this);
}

void VirtualCamera::UpdatePlacement(float deltaTime)
{
    Engine::Transform& self = GetTransform();
    const bool jump = m_jump;
    m_jump = false;
    if (Engine::Transform* follow = m_follow.Get()) {
        const glm::vec3 desired = follow->Position() + m_followOffset;
        const glm::vec3 current = self.Position();
        self.SetPosition(jump ? desired : current + (desired - current) * DampingFactor(m_followDamping, deltaTime));
    }
    if (Engine::Transform* lookAt = m_lookAt.Get()) {
        const glm::vec3 direction = lookAt->Position() + m_lookAtOffset - self.Position();
        // A direction of almost no length can't be normalized reliably, so the rotation is kept.
        if (glm::dot(direction, direction) > 1e-12f) {
            const glm::quat desired = LookRotation(direction);
            self.SetRotation(jump ? desired : glm::slerp(self.Rotation(), desired, DampingFactor(m_lookAtDamping, deltaTime)));
        }
    }
}

}  // namespace Orvik::CameraRig
