/*
 * Sets a wheel body's spin directly from the arrow keys on each physics step, then leans the rider
 * through the shared VehicleSupport code.
 */
#include "game/vehicles/TestBike.h"

#include "engine/input/Input.h"
#include "game/flow/FieldReport.h"
#include "game/vehicles/VehicleSupport.h"

namespace Game {

void TestBike::Start()
{
    // The cap equals the largest spin FixedUpdate asks for; a lower one would hold the wheel back.
    if (Engine::Rigidbody* wheel = m_wheels.Get()) wheel->SetMaxAngularVelocity(m_motorTorque);
    else ReportField(*this, "m_wheels", "is not set; the keys drive nothing");
    VehicleSupport::CheckLean(*this, Lean());
}

void TestBike::FixedUpdate()
{
    if (Engine::Rigidbody* wheel = m_wheels.Get()) {
        float spin = 0.0f;
        if (Engine::Input::GetKey(Engine::KeyCode::UpArrow)) spin = m_motorTorque;
        else if (Engine::Input::GetKey(Engine::KeyCode::DownArrow)) spin = -m_motorTorque;
        // Written with no key held too, so the wheel stops rather than coasting, and spin about Y
        // and Z is cleared.
        wheel->SetAngularVelocity({spin, 0.0f, 0.0f});
    }
    VehicleSupport::Lean(Lean());
}

VehicleSupport::LeanParts TestBike::Lean() const { return {m_rigidbodyRoot, m_person, m_minAngle, m_maxAngle, m_maxVelocity}; }

}  // namespace Game
