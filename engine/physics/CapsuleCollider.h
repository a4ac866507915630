#pragma once

#include "engine/physics/RoundCollider.h"

namespace Engine {

/// A capsule (a cylinder with half-ball ends) around the collider's centre along one local axis. Its
/// Height is the full length including both ends, and is never taken as less than twice the radius.
class CapsuleCollider final : public RoundCollider {
public:
    CapsuleCollider();
    ~CapsuleCollider() override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;
    void ScaledSize(const glm::vec3& scale, float& radius, float& height) const override;
};

}  // namespace Engine
