/*
 * Writes the spin straight into the body on every physics step instead of applying a torque, so
 * changes made in between are overwritten.
 */
#include "game/vehicles/Wheel.h"

#include "game/flow/FieldReport.h"

namespace Game {

void Wheel::Start()
{
    if (Engine::Rigidbody* body = m_rigidbody.Get()) body->SetMaxAngularVelocity(m_maxMotorTorque);
    else ReportField(*this, "m_rigidbody", "is not set; the wheel can't be driven");
}

void Wheel::FixedUpdate()
{
    if (Engine::Rigidbody* body = m_rigidbody.Get()) body->SetAngularVelocity({m_speed, 0.0f, 0.0f});
}

}  // namespace Game
