#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A flat-ended cylinder around the collider's centre along one local axis (wheels: Direction 0, along X).
class CylinderCollider final : public Collider {
public:
    CylinderCollider();
    ~CylinderCollider() override;

    /// Radius in metres before scale. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Length in metres before scale. Default 2.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the cylinder: 0 = X, 1 = Y (default), 2 = Z.
    int Direction() const { return m_direction; }
    void SetDirection(int direction);

    static void Reflect(TypeBuilder<CylinderCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace Engine
