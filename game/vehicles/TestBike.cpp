#include "game/vehicles/TestBike.h"

#include "engine/input/Input.h"
#include "game/flow/FieldReport.h"
#include "game/vehicles/Gyroscoter.h"

namespace Game {

void TestBike::Start()
{
    if (Engine::Rigidbody* wheel = m_wheels.Get()) wheel->SetMaxAngularVelocity(m_motorTorque);
    else ReportField(*this, "m_wheels", "is not set; the keys drive nothing");
    if (!m_rigidbodyRoot) ReportField(*this, "m_rigidbodyRoot", "is not set; the rider doesn't lean");
    if (!m_person) ReportField(*this, "m_person", "is not set; the rider doesn't lean");
    if (!(m_maxVelocity > 0.0f)) ReportField(*this, "m_maxVelocity", "is not above 0; the rider doesn't lean");
}

void TestBike::FixedUpdate()
{
    if (Engine::Rigidbody* wheel = m_wheels.Get()) {
        float spin = 0.0f;
        if (Engine::Input::GetKey(Engine::KeyCode::UpArrow)) spin = m_motorTorque;
        else if (Engine::Input::GetKey(Engine::KeyCode::DownArrow)) spin = -m_motorTorque;
        wheel->SetAngularVelocity({spin, 0.0f, 0.0f});
    }
    Lean();
}

void TestBike::Lean()
{
    const Engine::Rigidbody* root = m_rigidbodyRoot.Get();
    Engine::Transform* person = m_person.Get();
    if (!root || !person || !(m_maxVelocity > 0.0f)) return;
    const float pitch = Gyroscoter::LeanAngle(root->Velocity().z, m_minAngle, m_maxAngle, m_maxVelocity);
    const glm::vec3 euler = person->EulerAngles();
    person->SetEulerAngles({pitch, euler.y, euler.z});
}

}  // namespace Game
