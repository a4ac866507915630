/*
 * Builds Bullet cylinders and their volume from the size ScaledSize gives for a world scale; both
 * methods use it, so mass sharing matches the shape.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

namespace Engine {

CylinderCollider::CylinderCollider() = default;
CylinderCollider::~CylinderCollider() = default;

void CylinderCollider::Reflect(TypeBuilder<CylinderCollider>& t) { t.Base<RoundCollider>(); }

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const glm::vec3& scale)
{
    float radius, height;
    ScaledSize(scale, radius, height);
    // Bullet takes half extents: radius 0.5 and height 2 along X become (1, 0.5, 0.5).
    const float half = height * 0.5f;
    std::unique_ptr<btCollisionShape> shape;
    switch (Axis()) {
        case 0: shape = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius)); break;
        case 2: shape = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half)); break;
        default: shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius)); break;
    }
    // Bullet keeps the margin inside the cylinder; small ones need a thinner one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(radius, half)));
    // A radius of 0.05 with a larger half height gives a margin of 0.01; the 0.04 cap applies from
    // 0.2 up.
    return shape;
}

float CylinderCollider::Volume(const glm::vec3& scale) const
{
    float radius, height;
    ScaledSize(scale, radius, height);
    return glm::pi<float>() * radius * radius * height;
}

}  // namespace Engine
