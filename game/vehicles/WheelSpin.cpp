/*
 * Turns the distance covered since the last late update into a roll angle, then rebuilds the local
 * rotation from the pose saved in Start, so rounding errors don't pile up in the quaternion.
 */
#include "game/vehicles/WheelSpin.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Transform.h"
#include "game/flow/FieldReport.h"

namespace Game {

void WheelSpin::Start()
{
    if (!(m_radius > 0.0f)) ReportField(*this, "m_radius", "must be greater than 0; the wheel does not turn");
    m_lastPosition = GetTransform().Position();
    m_restRotation = GetTransform().LocalRotation();
}

void WheelSpin::LateUpdate()
{
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 forward = transform.Parent() ? transform.Parent()->Forward() : glm::vec3(0, 0, 1);
    const float travelled = glm::dot(position - m_lastPosition, forward);
    m_lastPosition = position;
    if (!(m_radius > 0.0f)) return;
    // With a radius of 0.4, moving 0.2 forward adds 0.5 rad; fmod keeps the sum within one turn
    // either way.
    m_angle = std::fmod(m_angle + travelled / m_radius, 2.0f * std::numbers::pi_v<float>);
    transform.SetLocalRotation(m_restRotation * glm::angleAxis(m_angle, glm::vec3(1, 0, 0)));
}

}  // namespace Game
