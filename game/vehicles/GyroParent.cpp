/*
 * Copies the target's world position onto its own object every physics step, and reports a missing
 * target once at the start.
 */
#include "game/vehicles/GyroParent.h"

#include "game/flow/FieldReport.h"

namespace Game {

void GyroParent::Start()
{
    if (!m_wheelTarget) ReportField(*this, "m_wheelTarget", "is not set; the object stays where it is");
}

void GyroParent::FixedUpdate()
{
    if (const Engine::Transform* target = m_wheelTarget.Get()) GetTransform().SetPosition(target->Position());
}

}  // namespace Game
