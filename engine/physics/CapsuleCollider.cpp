#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsMath.h"

namespace Engine {

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t)
{
    t.Base<Collider>()
        .Field("m_radius", &CapsuleCollider::m_radius)
        .Field("m_height", &CapsuleCollider::m_height)
        .Field("m_direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height;
    Changed();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_direction = direction;
    Changed();
}

void CapsuleCollider::ScaledSize(const glm::vec3& scale, float& radius, float& height) const
{
    PhysicsMath::RoundShapeSize(m_radius, m_height, m_direction, scale, radius, height);
    height = glm::max(height, 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale)
{
    float radius, height;
    ScaledSize(scale, radius, height);
    const float between = height - 2.0f * radius;
    switch (m_direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, between);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, between);
        default: return std::make_unique<btCapsuleShape>(radius, between);
    }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const
{
    float radius, height;
    ScaledSize(scale, radius, height);
    const float pi = glm::pi<float>();
    return pi * radius * radius * (height - 2.0f * radius) + 4.0f / 3.0f * pi * radius * radius * radius;
}

}  // namespace Engine
