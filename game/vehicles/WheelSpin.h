#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// Turns a wheel's model about its own X axis as its object travels, as a wheel of m_radius metres
/// rolling without slip would: forward along the parent's +Z turns the top of the wheel forward. Looks
/// only: the vehicle's physics drives one wheel body, and the models' wheels follow the distance covered.
class WheelSpin final : public Engine::Component {
public:
    /// Radius in metres (above 0). Default 0.4.
    float Radius() const { return m_radius; }
    /// The turn so far in radians.
    float Angle() const { return m_angle; }

    static void Reflect(Engine::TypeBuilder<WheelSpin>& t) { t.Field("m_radius", &WheelSpin::m_radius); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float m_radius = 0.4f;
    float m_angle = 0.0f;
    glm::vec3 m_lastPosition{0.0f};
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Game
