/*
 * Copies the target's world position each frame without parenting, so the target's rotation and
 * scale don't reach this object.
 */
#include "game/vehicles/WheelParent.h"

#include "game/flow/FieldReport.h"

namespace Game {

void WheelParent::Start()
{
    if (!m_target) ReportField(*this, "m_target", "is not set; the object stays where it is");
}

void WheelParent::Update()
{
    if (const Engine::Transform* target = m_target.Get()) GetTransform().SetPosition(target->Position());
}

}  // namespace Game
