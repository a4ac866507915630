#pragma once

#include "engine/base/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// Turns the speed a vehicle sets into the spin of the wheel's body: every physics step the body's
/// angular velocity becomes (Speed, 0, 0) rad/s about the world X axis, which rolls the wheel along +Z;
/// m_maxMotorTorque caps the spin (it is applied as the body's maximum angular velocity before the
/// first frame). A speed of 0 holds the wheel still every step.
class Wheel final : public Engine::Component {
public:
    /// Wanted spin about the world X axis in rad/s (75 while the gas is held, 0 otherwise).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// The spin cap in rad/s (content value).
    float MaxMotorTorque() const { return m_maxMotorTorque; }

    static void Reflect(Engine::TypeBuilder<Wheel>& t)
    {
        t.Field("m_rigidbody", &Wheel::m_rigidbody).Field("m_maxMotorTorque", &Wheel::m_maxMotorTorque);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Handle<Engine::Rigidbody> m_rigidbody;
    float m_maxMotorTorque = 0.0f;
    float m_speed = 0.0f;
};

}  // namespace Game
