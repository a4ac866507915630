#pragma once

#include "engine/base/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/VehicleSupport.h"

namespace Game {

/// Test rig: spins a wheel body from the keyboard and leans its rider like the gyroscooter. Every
/// physics step the wheel's angular velocity about world X is +m_motorTorque while the up arrow is held
/// (up wins over down), -m_motorTorque while only the down arrow is held, and 0 otherwise;
/// m_motorTorque is also the wheel's spin cap, applied before the first frame.
class TestBike final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<TestBike>& t)
    {
        t.Field("m_wheels", &TestBike::m_wheels)
            .Field("m_motorTorque", &TestBike::m_motorTorque)
            .Field("m_rigidbodyRoot", &TestBike::m_rigidbodyRoot)
            .Field("m_person", &TestBike::m_person)
            .Field("m_minAngle", &TestBike::m_minAngle)
            .Field("m_maxAngle", &TestBike::m_maxAngle)
            .Field("m_maxVelocity", &TestBike::m_maxVelocity);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    VehicleSupport::LeanParts Lean() const;

    Engine::Handle<Engine::Rigidbody> m_wheels;
    float m_motorTorque = 25.0f;
    Engine::Handle<Engine::Rigidbody> m_rigidbodyRoot;
    Engine::Handle<Engine::Transform> m_person;
    float m_minAngle = -30.0f;
    float m_maxAngle = 30.0f;
    float m_maxVelocity = 10.0f;
};

}  // namespace Game
