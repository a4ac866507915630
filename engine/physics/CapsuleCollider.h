#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A capsule (a cylinder with half-ball ends) around the collider's centre along one local axis.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider();
    ~CapsuleCollider() override;

    /// Radius in metres before scale. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Full length including both ends, in metres before scale; never less than twice the radius. Default 2.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
    int Direction() const { return m_direction; }
    void SetDirection(int direction);

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    void ScaledSize(const glm::vec3& scale, float& radius, float& height) const;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace Engine
