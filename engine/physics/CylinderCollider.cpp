#include "engine/physics/CylinderCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsMath.h"

namespace Engine {

CylinderCollider::CylinderCollider() = default;
CylinderCollider::~CylinderCollider() = default;

void CylinderCollider::Reflect(TypeBuilder<CylinderCollider>& t)
{
    t.Base<Collider>()
        .Field("m_radius", &CylinderCollider::m_radius)
        .Field("m_height", &CylinderCollider::m_height)
        .Field("m_direction", &CylinderCollider::m_direction);
}

void CylinderCollider::SetRadius(float radius)
{
    m_radius = radius;
    Changed();
}

void CylinderCollider::SetHeight(float height)
{
    m_height = height;
    Changed();
}

void CylinderCollider::SetDirection(int direction)
{
    m_direction = direction;
    Changed();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const glm::vec3& scale)
{
    float radius, height;
    PhysicsMath::RoundShapeSize(m_radius, m_height, m_direction, scale, radius, height);
    const float half = height * 0.5f;
    std::unique_ptr<btCollisionShape> shape;
    switch (m_direction) {
        case 0: shape = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius)); break;
        case 2: shape = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half)); break;
        default: shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius)); break;
    }
    // Bullet keeps the margin inside the cylinder; small ones need a thinner one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(radius, half)));
    return shape;
}

float CylinderCollider::Volume(const glm::vec3& scale) const
{
    float radius, height;
    PhysicsMath::RoundShapeSize(m_radius, m_height, m_direction, scale, radius, height);
    return glm::pi<float>() * radius * radius * height;
}

}  // namespace Engine
