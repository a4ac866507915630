/*
 * Builds a Bullet capsule along the chosen axis and computes its volume, both from the same
 * clamped radius and height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

namespace Engine {

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) { t.Base<RoundCollider>(); }

void CapsuleCollider::ScaledSize(const glm::vec3& scale, float& radius, float& height) const
{
    RoundCollider::ScaledSize(scale, radius, height);
    // Keeps the straight part from going negative; at the limit the capsule is a ball.
    height = glm::max(height, 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale)
{
    float radius, height;
    ScaledSize(scale, radius, height);
    // Bullet wants the distance between the end balls' centres: radius 0.5 and height 2 give 1.
    const float between = height - 2.0f * radius;
    switch (Axis()) {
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
    // The straight cylinder plus one whole ball from the two ends: about 0.785 + 0.524 for that
    // capsule.
    return pi * radius * radius * (height - 2.0f * radius) + 4.0f / 3.0f * pi * radius * radius * radius;
}

}  // namespace Engine
