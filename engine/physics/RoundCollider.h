#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// Base of the shapes that are round about one local axis through the collider's centre (capsules and
/// cylinders): a radius, a length along the axis and the axis itself, serialized as "m_radius",
/// "m_height" and "m_direction". The axis's scale stretches the length, the larger of the other two
/// scales the radius.
class RoundCollider : public Collider {
public:
    ~RoundCollider() override;

    /// Radius in metres before scale. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Length along the axis in metres before scale. Default 2.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the shape: 0 = X, 1 = Y (default), 2 = Z; any other value reads as Y.
    int Direction() const { return m_direction; }
    void SetDirection(int direction);

    static void Reflect(TypeBuilder<RoundCollider>& t);

protected:
    RoundCollider() = default;

    /// The shape's axis, 0 to 2.
    int Axis() const { return m_direction == 0 || m_direction == 2 ? m_direction : 1; }
    /// Radius and length at a world scale, never below a tenth of a millimetre.
    virtual void ScaledSize(const glm::vec3& scale, float& radius, float& height) const;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace Engine
