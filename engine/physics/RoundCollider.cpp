/*
 * Stores the dimensions of a round collider, announcing each change through Changed(), and derives
 * the scaled size from them.
 */
#include "engine/physics/RoundCollider.h"

#include "engine/physics/PhysicsMath.h"

namespace Engine {

RoundCollider::~RoundCollider() = default;

void RoundCollider::Reflect(TypeBuilder<RoundCollider>& t)
{
    t.Base<Collider>()
        .Field("m_radius", &RoundCollider::m_radius)
        .Field("m_height", &RoundCollider::m_height)
        .Field("m_direction", &RoundCollider::m_direction);
}

void RoundCollider::SetRadius(float radius)
{
    m_radius = radius;
    // Called after the store, so that anything it runs reads the new radius.
    Changed();
}

void RoundCollider::SetHeight(float height)
{
    m_height = height;
    Changed();
}

void RoundCollider::SetDirection(int direction)
{
    // Kept as given; Axis() reads anything but 0 and 2 as 1.
    m_direction = direction;
    Changed();
}

void RoundCollider::ScaledSize(const glm::vec3& scale, float& radius, float& height) const
{
    PhysicsMath::RoundShapeSize(m_radius, m_height, m_direction, scale, radius, height);
}

}  // namespace Engine
