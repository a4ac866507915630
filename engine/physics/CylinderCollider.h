#pragma once

#include "engine/physics/RoundCollider.h"

namespace Engine {

/// A flat-ended cylinder around the collider's centre along one local axis (wheels: Direction 0, along
/// X); Height is its length.
class CylinderCollider final : public RoundCollider {
public:
    CylinderCollider();
    ~CylinderCollider() override;

    static void Reflect(TypeBuilder<CylinderCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;
};

}  // namespace Engine
