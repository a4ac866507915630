/*
 * Builds a Bullet sphere and its volume from one scaled radius, so that the two agree in size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

namespace Engine {

SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("m_radius", &SphereCollider::m_radius); }

void SphereCollider::SetRadius(float radius)
{
    m_radius = radius;
    Changed();
}

float SphereCollider::ScaledRadius(const glm::vec3& scale) const
{
    const glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at scale (1,
    // -3, 2) gives 1.5. The floor keeps a zero radius or scale from giving a sphere of no size.
    return std::max(std::abs(m_radius) * std::max({s.x, s.y, s.z}), 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale)
{
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(const glm::vec3& scale) const
{
    const float r = ScaledRadius(scale);
    return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

}  // namespace Engine
