#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A ball around the collider's centre; the object's largest scale axis scales its radius.
class SphereCollider final : public Collider {
public:
    SphereCollider();
    ~SphereCollider() override;

    /// Radius in metres before scale. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    static void Reflect(TypeBuilder<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;

    float m_radius = 0.5f;
};

}  // namespace Engine
