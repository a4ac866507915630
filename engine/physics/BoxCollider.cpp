/*
 * Builds a Bullet box from the scaled size and reports its volume, which decides the collider's
 * share of a body's mass.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsMath.h"

namespace Engine {

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("m_size", &BoxCollider::m_size); }

void BoxCollider::SetSize(const glm::vec3& size)
{
    m_size = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale)
{
    // Bullet takes half extents. The absolute value handles mirrored scales, and the floor keeps a
    // flat box from having zero thickness.
    const glm::vec3 half = glm::max(glm::abs(m_size * scale) * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(PhysicsMath::ToBullet(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(const glm::vec3& scale) const
{
    // The floor isn't applied here, so a flat box has zero volume.
    const glm::vec3 s = glm::abs(m_size * scale);
    return s.x * s.y * s.z;
}

}  // namespace Engine
